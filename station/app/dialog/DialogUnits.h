#pragma once
// Dialog units: x is a quarter of the font's average character width, y an
// eighth of its height, so a layout keeps its proportions in any font.
// Fonts differ in how wide their longest words are, so a layout may also be
// widened column by column until every text fits its control.
#include <QFont>
#include <QRect>
#include <vector>

class QWidget;

namespace corvane::app {

class DialogUnits {
public:
    // A column of the layout: up to `end` (dialog units from the left), its
    // units widened by `widen`.
    struct Column {
        int end;
        double widen;
    };

    explicit DialogUnits(const QFont& font, std::vector<Column> columns = {});
    // A position from the left (so also a width from the left edge).
    int X(int units) const;
    int Y(int units) const { return (units * height_ + 4) / 8; }
    QRect Rect(int x, int y, int width, int height) const { return {X(x), Y(y), X(x + width) - X(x), Y(height)}; }
    const std::vector<Column>& Columns() const { return columns_; }

private:
    int averageWidth_;
    int height_;
    std::vector<Column> columns_;  // by `end`; past the last one nothing is widened
};

// The dialogs' font: "MS Shell Dlg" 8 point, or the system's sans serif.
QFont DialogFont();

// The width a control needs to show its text whole in its font: the text
// and what the style puts beside it (indicator, margins); 0 for controls
// without a one-line text.
int NeededWidth(const QWidget& control);

struct Placement {
    QWidget* control;
    QRect units;  // in dialog units
};

// Sizes `dialog` (sizeUnits) and places the controls in the dialog units of
// its font. Each column (ends of the columns from the left, in dialog
// units) is widened by the smallest factor that lets every text of a
// control starting in it fit (at least 1): the layout keeps its order and
// its alignments. Returns the units used.
DialogUnits PlaceFitted(QWidget& dialog, QSize sizeUnits, const std::vector<int>& columnEnds,
                        const std::vector<Placement>& controls);

}  // namespace corvane::app
