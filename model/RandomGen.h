#pragma once
// The program's random generator: a platform stream extended with the draw by
// distribution code that every random quantity of a simulation goes through, and
// the program's own draws.
//
// Uniforms consumed (see platform/random/RandomStream.h for the platform draws):
//   Bernoulli       1 (none when p is outside 0..1)
//   ChiSquare(k)    2k (k standard normals)
//   PearsonFive     those of one Gamma (none on the error path)
//   PearsonSix      those of Gamma(shape1) then Gamma(shape2)
//   Empirical       1, whatever the list's length
//   LogNormal       2 (one Normal)
//   Poisson         mean above 6: 2 per normal drawn (a negative count is drawn
//                   again); otherwise count + 1; none for a mean not above 0

#include "platform/random/RandomStream.h"

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <vector>

namespace kelvor {

class AlertService;

// x + 0.5 for x > 0, x - 0.5 otherwise, cut toward zero (half away from zero).
std::int64_t RoundHalfAway(double x);

class RandomGenObj : public rnd::RandomStream {
public:
    // Alerts go to `alerts` (null: dropped); the Bernoulli error line goes to `out`
    // (null: standard output).
    explicit RandomGenObj(AlertService* alerts = nullptr, std::ostream* out = nullptr);

    void SetAlertService(AlertService* alerts) { alerts_ = alerts; }
    void SetOutput(std::ostream* out) { out_ = out; }

    // Draws one value of the distribution with that code (1..17). params holds the
    // block's parameters in order (p1 at index 0); a parameter missing from the list
    // reads as 0. value is set to 0 first; an unknown code shows an error alert and
    // leaves it 0.
    void Draw(int code, const std::vector<double>& params, double& value);

    int Bernoulli(double p);
    double ChiSquare(std::int64_t k);
    double PearsonFive(double scale, double shape, double location);
    double PearsonSix(double scale, double shape1, double shape2, double location);
    // values sorted; linear interpolation between neighbours at equal steps. One value
    // gives that value, an empty list 0.
    double Empirical(const std::vector<double>& values);

    // mean and sd are those of the log-normal variate itself.
    double LogNormal(double mean, double sd) override;
    std::int64_t Poisson(double mean) override;

private:
    void ShowError(const char* text);

    AlertService* alerts_;
    std::ostream* out_;
    // LogNormal's mu and sigma for the last mean and sd it was given: a
    // generator usually draws one block's repair times again and again.
    double logMean_ = std::numeric_limits<double>::quiet_NaN();
    double logSd_ = std::numeric_limits<double>::quiet_NaN();
    double logMu_ = 0.0;
    double logSigma_ = 0.0;
};

} // namespace kelvor
