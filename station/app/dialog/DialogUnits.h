#pragma once
// Dialog units: x is a quarter of the font's average character width, y an
// eighth of its height, so a layout keeps its proportions in any font.
#include <QFont>
#include <QRect>

namespace corvane::app {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    int X(int units) const { return (units * averageWidth_ + 2) / 4; }
    int Y(int units) const { return (units * height_ + 4) / 8; }
    QRect Rect(int x, int y, int width, int height) const { return {X(x), Y(y), X(width), Y(height)}; }

private:
    int averageWidth_;
    int height_;
};

// The dialogs' font: "MS Shell Dlg" 8 point, or the system's sans serif.
QFont DialogFont();

}  // namespace corvane::app
