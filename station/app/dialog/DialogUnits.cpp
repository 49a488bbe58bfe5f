/*
 * Converts dialog units to pixels for a font and lays out dialogs in them. DialogUnits takes a
 * pixel scale from the font's letters and maps x through a list of columns, each stretched by its
 * own factor. PlaceFitted measures each control's text with NeededWidth and raises the factor of
 * the column the control starts in until every text fits. It then fixes the dialog's size and sets
 * each control's geometry from the final columns. DialogFont supplies the font these layouts
 * assume.
 */
#include "dialog/DialogUnits.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <algorithm>

namespace corvane::app {

DialogUnits::DialogUnits(const QFont& font, std::vector<Column> columns) : columns_(std::move(columns)) {
    const QFontMetrics m(font);
    static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters measured together, divided by 26, give twice the average width; adding 1 and
    // halving rounds it: 312 pixels gives 12, then (12 + 1) / 2 = 6.
    averageWidth_ = (m.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    height_ = m.height();
}

// Units up to each column's end are scaled by its factor, and units past the last end count once;
// the sum becomes pixels at a quarter character each, rounded. With one column {100, 1.5}, 120
// units and an average width of 6: 100 * 1.5 + 20 = 170, and 170 * 6 / 4 = 255.
int DialogUnits::X(int units) const {
    double widened = 0;
    int start = 0;
    for (const Column& c : columns_) {
        if (units <= start) break;
        widened += (std::min(units, c.end) - start) * c.widen;
        start = c.end;
    }
    if (units > start) widened += units - start;
    return static_cast<int>(widened * averageWidth_ / 4 + 0.5);
}

QFont DialogFont() {
    // The dialogs are laid out for a narrow sans serif; a wide one (DejaVu
    // Sans, Debian's default) makes the main dialog too wide for a 1280x800
    // screen at 150 %. Narrow families first, where installed.
    QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg"),
                               QStringList{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial")});
    QFont font(QStringLiteral("MS Shell Dlg"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

int NeededWidth(const QWidget& control) {
    // A control hidden on purpose needs no room; one that is merely not shown yet still counts.
    if (control.isHidden() && control.testAttribute(Qt::WA_WState_ExplicitShowHide)) return 0;
    const QFontMetrics m(control.font());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->wordWrap() || label->text().isEmpty()) return 0;
        return m.horizontalAdvance(label->text()) + 2 * label->margin() + 2 * label->frameWidth();
    }
    if (const auto* push = qobject_cast<const QPushButton*>(&control)) {
        if (push->text().isEmpty()) return 0;
        const QStyle* s = push->style();
        return m.horizontalAdvance(push->text()) + 2 * s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push) +
               2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
    }
    // For check boxes and radio buttons the size hint already includes the indicator and its
    // spacing.
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control))
        return static_cast<const QAbstractButton&>(control).sizeHint().width();
    return 0;
}

DialogUnits PlaceFitted(QWidget& dialog, QSize sizeUnits, const std::vector<int>& columnEnds,
                        const std::vector<Placement>& controls) {
    std::vector<DialogUnits::Column> columns;
    for (int end : columnEnds) columns.push_back({end, 1.0});
    columns.push_back({sizeUnits.width(), 1.0});
    // The column a control starts in is the first whose end lies beyond its x, or the last column
    // for anything further right.
    const auto columnOf = [&](const Placement& p) {
        std::size_t i = 0;
        while (i + 1 < columns.size() && p.units.x() >= columns[i].end) ++i;
        return i;
    };
    // The first guess compares the needed width with the unwidened width and keeps the largest
    // ratio per column.
    const DialogUnits plain(dialog.font());
    for (const auto& p : controls) {
        const int have = plain.X(p.units.width());
        if (const int need = NeededWidth(*p.control); have > 0 && need > have)
            columns[columnOf(p)].widen = std::max(columns[columnOf(p)].widen, double(need) / have);
    }
    // Rounding to whole pixels may still leave one short: a little more there.
    for (bool short_ = true; short_;) {
        short_ = false;
        const DialogUnits du(dialog.font(), columns);
        for (const auto& p : controls) {
            const QRect r = du.Rect(p.units.x(), p.units.y(), p.units.width(), p.units.height());
            // The cap of 4 bounds the loop: a text that fits at no factor stops growing its column
            // there, so the loop always ends.
            if (NeededWidth(*p.control) > r.width() && columns[columnOf(p)].widen < 4) {
                columns[columnOf(p)].widen += 0.01;
                short_ = true;
            }
        }
    }
    const DialogUnits du(dialog.font(), columns);
    // The dialog's own size comes from the widened units too, so every widened column makes the
    // whole dialog wider.
    dialog.setFixedSize(du.X(sizeUnits.width()), du.Y(sizeUnits.height()));
    for (const auto& p : controls)
        p.control->setGeometry(du.Rect(p.units.x(), p.units.y(), p.units.width(), p.units.height()));
    return du;
}

}  // namespace corvane::app
