#pragma once
// The background grid of the diagram: a line at every whole unit of the 120 x 80
// world ("internal", 198 lines) and the four outer lines ("border", colour 58,
// each with its own width). It lies beneath every element and can be shown,
// hidden or drawn "frozen".

#include <QGraphicsItem>
#include <QLineF>
#include <QString>

#include <vector>

class QGraphicsScene;

namespace kelvor {

// One group of grid lines, drawn in one colour.
class GridLines : public QGraphicsItem {
public:
    struct Line {
        QLineF Scene;       // scene coordinates
        double Width = 0.0; // world units; 0: one device pixel
    };
    GridLines(QString name, std::vector<Line> lines, int colour);

    const QString& Name() const { return name_; }
    const std::vector<Line>& Lines() const { return lines_; }
    int Colour() const { return colour_; }
    void SetColour(int colour);
    // Drawn in the canvas colour: the lines vanish into the background.
    void SetInBackground(bool on);
    bool InBackground() const { return inBackground_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override;

private:
    QString name_;
    std::vector<Line> lines_;
    int colour_ = 0;
    bool inBackground_ = false;
};

class GridObj {
public:
    // Builds the two groups into the scene, beneath everything else.
    explicit GridObj(QGraphicsScene& scene);
    ~GridObj();
    GridObj(const GridObj&) = delete;
    GridObj& operator=(const GridObj&) = delete;

    static constexpr int Id = 666;
    static constexpr const char* RefName = "Grid";

    // "Freeze": internal lines dark blue (26). "Hide": internal lines in the
    // background's colour (0 in the colour table), so only the border stays.
    // Anything else: internal lines grey (9).
    void SetMode(const QString& mode);

    GridLines& Internal() { return *internal_; }
    GridLines& Border() { return *border_; }

private:
    QGraphicsScene& scene_;
    GridLines* internal_ = nullptr;
    GridLines* border_ = nullptr;
};

} // namespace kelvor
