#include "dialog/DialogUnits.h"

#include <QFontMetrics>

namespace corvane::app {

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics m(font);
    static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    averageWidth_ = (m.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    height_ = m.height();
}

QFont DialogFont() {
    QFont font(QStringLiteral("MS Shell Dlg"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace corvane::app
