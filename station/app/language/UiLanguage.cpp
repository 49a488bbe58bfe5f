/*
 * Chooses and installs the interface language. A saved "Language" value of de or en decides first;
 * otherwise the system locale does. InstallTranslation swaps the application's translators,
 * keeping them in one function-local static so they live as long as they are installed. It also
 * records the language that InstalledLanguage and EngineLanguage report.
 */
#include "language/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "platform/registry/RegistryStore.h"
#include "settings/CSettings.h"

namespace corvane::app {
namespace {

constexpr const char* kValue = "Language";

struct Installed {
    UiLanguage language = UiLanguage::German;
    std::unique_ptr<QTranslator> own, qt;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

QString LanguageSetting() {
    try {
        const auto value = platform::RegistryStore::Default().GetString(CSettings::kCorvaneKey, kValue);
        const QString text = QString::fromStdString(value.value_or("")).trimmed().toLower();
        // Case and surrounding spaces are ignored; any other text counts as no setting.
        return text == QLatin1String("de") || text == QLatin1String("en") ? text : QString();
    } catch (const platform::RegistryError&) {
        // A registry error reads as no setting, so the choice falls to the locale.
        return {};
    }
}

bool StoreLanguageSetting(const QString& value) {
    try {
        auto store = platform::RegistryStore::Default();
        return store.SetString(CSettings::kCorvaneKey, kValue, value.toStdString()) == platform::RegWrite::Ok;
    } catch (const platform::RegistryError&) {
        return false;
    }
}

UiLanguage ChosenLanguage() {
    const QString setting = LanguageSetting();
    if (setting == QLatin1String("de")) return UiLanguage::German;
    if (setting == QLatin1String("en")) return UiLanguage::English;
    const QLocale::Language system = QLocale::system().language();
    // The C locale and an unknown language fall to German like German itself; every other language
    // gets English.
    return system == QLocale::German || system == QLocale::C || system == QLocale::AnyLanguage ? UiLanguage::German
                                                                                                 : UiLanguage::English;
}

void InstallTranslation(UiLanguage language) {
    Installed& installed = Current();
    // The old translators are removed before they are destroyed, so the application never holds a
    // pointer to a freed translator.
    for (auto* t : {installed.own.get(), installed.qt.get()})
        if (t) QCoreApplication::removeTranslator(t);
    installed.own.reset();
    installed.qt.reset();
    installed.language = language;
    const QString code = language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("de");
    // Only English loads a translator for the program's own texts, from the resources; German uses
    // them as written.
    if (language == UiLanguage::English) {
        installed.own = std::make_unique<QTranslator>();
        if (installed.own->load(QStringLiteral(":/i18n/CorvaneStation_en.qm")))
            QCoreApplication::installTranslator(installed.own.get());
    }
    // Qt's own texts ("Cancel", "Abbrechen") in the same language, where installed.
    installed.qt = std::make_unique<QTranslator>();
    // A missing Qt translation file is not an error; Qt's texts then stay untranslated.
    if (installed.qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(installed.qt.get());
}

UiLanguage InstalledLanguage() { return Current().language; }

engine::Language EngineLanguage() {
    return InstalledLanguage() == UiLanguage::English ? engine::Language::English : engine::Language::German;
}

}  // namespace corvane::app
