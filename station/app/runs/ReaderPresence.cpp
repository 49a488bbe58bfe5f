/*
 * Reports whether a card can be read: an empty reason when the PC/SC context lists at least one
 * reader, otherwise a translated hint for the user.
 */
#include "runs/ReaderPresence.h"

#include <QCoreApplication>

#include "PcscReader.h"

namespace corvane::app {

QString MissingCardReaderReason() {
    try {
        const cardreader::PcscContext pcsc;
        if (!pcsc.Readers().empty()) return {};
        return QCoreApplication::translate("ReaderPresence", "Kein Kartenleser gefunden: bitte den Kartenleser anstecken.");
    } catch (const std::exception&) {
        // Any std::exception from opening the context or listing readers is taken to mean the
        // service does not answer.
        return QCoreApplication::translate("ReaderPresence",
                                           "Der Kartenleser-Dienst pcscd antwortet nicht: bitte pcscd installieren "
                                           "und starten (systemctl start pcscd).");
    }
}

}  // namespace corvane::app
