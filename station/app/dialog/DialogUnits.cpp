#include "dialog/DialogUnits.h"

#include <QFontMetrics>
#include <QStringList>

namespace corvane::app {

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics m(font);
    static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    averageWidth_ = (m.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    height_ = m.height();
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

}  // namespace corvane::app
