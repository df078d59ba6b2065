#pragma once
// Numerical helpers for the block means: the composite Simpson rule and the gamma
// function (used for the Weibull mean); and the rounding of times to binary.

#include <vector>

namespace kelvor {

// Integral of the first n values (indexed from 0) sampled at equal steps h. An even
// count integrates the first n - 1 values by Simpson and the last interval by the
// trapezoid rule. Fewer than 3 values give -1e30. n is held to values.size().
double SimpsonRule(int n, const std::vector<double>& values, double h);

// t^(a - 1) e^(-t).
double GammaIntegrand(double t, double a);

// Gamma(a) as the Simpson integral of the integrand over [0, 100] at 100001 points
// 0.001 apart (t advanced by repeated addition). For a < 1 the integrand is infinite
// at t = 0 and so is the result, which callers read as "no mean".
double GammaFunction(double a);

// One unit in the last place of the larger in size of two times: the most that
// rounding a typed time to binary can move it, twice over.
double LastPlaceUnit(double a, double b);

} // namespace kelvor
