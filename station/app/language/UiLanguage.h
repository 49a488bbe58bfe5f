#pragma once
// The language of the station's window and messages: German, the source
// texts, or English through Qt's translation. The setting "Language" of the
// program's key forces either ("de", "en"); otherwise the system's locale
// decides (German, and the neutral C locale, stay German).
#include <QString>

#include "Language.h"

namespace corvane::app {

enum class UiLanguage { German, English };

// The value of the setting: "de", "en", or "" for the system's locale.
QString LanguageSetting();
// Writes the setting; false when it could not be written.
bool StoreLanguageSetting(const QString& value);

UiLanguage ChosenLanguage();

// Loads the translation of `language` into the application (Qt's own
// texts, such as the buttons of message boxes, included). Replaces what an
// earlier call installed.
void InstallTranslation(UiLanguage language);

// The language installed last (German before any call).
UiLanguage InstalledLanguage();
// The same for the texts that the engine writes.
engine::Language EngineLanguage();

}  // namespace corvane::app
