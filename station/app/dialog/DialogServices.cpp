// The main dialog's rules for its controls and the services the runs call.
#include <cstdint>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QTreeWidget>

#include "dialog/CGKDLDlg.h"
#include "dialog/SavedOptions.h"
#include "platform/registry/RegistryStore.h"
#include "settings/CSettings.h"

namespace corvane::app {
namespace {

// Every day-range button, the days button included; the loaders clear all of them before checking
// the chosen ones.
constexpr int kDayButtonsNoDays[] = {kIdComplete, kIdDay2, kIdDay8, kIdDay15, kIdDay29, kIdDay57, kIdDay92,
                                     kIdDays,     kIdLastDownload};

// Maps each bit of "DWTrepp" to its check box. SaveOptions and LoadOptions both walk this table,
// so a bit added here is saved and restored alike.
constexpr std::pair<std::uint32_t, int> kTreppBits[] = {
    {kTreppActivities, kIdActivities}, {kTreppEvents, kIdEvents}, {kTreppSpeed, kIdSpeed},
    {kTreppTechnical, kIdTechnical},   {kTreppCard, kIdCard},     {kTreppSpecial, kIdSpecial},
    {kTreppSpeed168, kIdSpeed168}};
// Maps each bit of "DWTageFlags" to its day button; the 57-day button has no entry, see
// LoadOptions.
constexpr std::pair<std::uint32_t, int> kTageBits[] = {
    {kTageComplete, kIdComplete}, {kTage2, kIdDay2}, {kTage8, kIdDay8}, {kTage15, kIdDay15}, {kTage29, kIdDay29},
    {kTage92, kIdDay92},          {kTageDays, kIdDays}, {kTageLast, kIdLastDownload}};
// Tested in this order for "DWDLSpeed".
constexpr std::pair<int, int> kBaudRates[] = {{kIdBaudAbove, 230400}, {kIdBaud115200, 115200},
                                              {kIdBaud57600, 57600},  {kIdBaud38400, 38400},
                                              {kIdBaud19200, 19200},  {kIdBaud9600, 9600}};

// The days field as a number; text that is no number gives 0.
std::uint32_t FieldNumber(const QString& text) {
    bool ok = false;
    const auto n = text.toUInt(&ok);
    return ok ? n : 0;
}

// Gives the button for a rate. 230400 and 460800 share the button above 115200, and 14400 or any
// unlisted rate falls to 9600.
int ButtonOfRate(int rate) {
    switch (rate) {
        case 19200: return kIdBaud19200;
        case 38400: return kIdBaud38400;
        case 57600: return kIdBaud57600;
        case 115200: return kIdBaud115200;
        case 230400:
        case 460800: return kIdBaudAbove;
        default: return kIdBaud9600;
    }
}

}  // namespace

// The static_cast assumes that id names a button; the helpers below all go through it.
QAbstractButton* CGKDLDlg::Button(int id) const { return static_cast<QAbstractButton*>(controls_.at(id)); }
bool CGKDLDlg::Checked(int id) const { return Button(id)->isChecked(); }
void CGKDLDlg::SetChecked(int id, bool on) { Button(id)->setChecked(on); }
void CGKDLDlg::Enable(std::initializer_list<int> ids, bool on) {
    for (int id : ids) controls_.at(id)->setEnabled(on);
}

// Flips the box itself and then applies the rule to the new state, so the day controls follow it.
void CGKDLDlg::OnActivities() {
    SetChecked(kIdActivities, !Checked(kIdActivities));
    ActivityRule(Checked(kIdActivities));
}

void CGKDLDlg::ActivityRule(bool checked) {
    Enable({kIdComplete, kIdLastDownload, kIdDays, kIdDay2, kIdDay8, kIdDay15, kIdDay29, kIdDay57, kIdDay92}, checked);
    // The days field is editable only when activities are on and the days button is the selected
    // range.
    daysField_->setEnabled(checked && selectedDayButton_ == kIdDays);
}

// Shows selectedDayButton_. All range buttons are cleared, then the selected one is checked only
// if it is a registered control, so an id of 0 leaves none checked. The field keeps its old text
// when DayButtonText gives an empty one.
void CGKDLDlg::SelectDayRange() {
    for (int id : kDayButtonsNoDays) SetChecked(id, false);
    const QString text = QString::fromUtf8(DayButtonText(selectedDayButton_));
    if (controls_.count(selectedDayButton_)) SetChecked(selectedDayButton_, true);
    if (!text.isEmpty()) daysField_->setText(text);
    daysField_->setEnabled(selectedDayButton_ == kIdDays);
}

void CGKDLDlg::CheckBaudButton(int rate) {
    const int checked = ButtonOfRate(rate);
    // ButtonOfRate always returns one of the six ids, so exactly one baud button ends up checked.
    for (auto [id, r] : kBaudRates) SetChecked(id, id == checked);
}

// Returns the first checked button in kBaudRates order; the button above 115200 reads as 230400,
// and no checked button gives 0.
int CGKDLDlg::CheckedBaudRate() const {
    for (auto [id, rate] : kBaudRates)
        if (Checked(id)) return rate;
    return 0;
}

void CGKDLDlg::SetLamps(int rate) {
    lamps_ = LampsForRate(rate);
    // update only schedules a paint; OnBaudClicked adds repaint to draw the lamps at once.
    update();
}

void CGKDLDlg::OnBaudClicked(int rate) {
    SetLamps(rate);
    repaint();
}

// Lamps are filled over the geometry of their marker controls after the dialog paints itself.
// lampControls_ needs an entry per lamp, and null entries are skipped.
void CGKDLDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    for (std::size_t i = 0; i < lamps_.size(); ++i)
        if (lampControls_[i]) painter.fillRect(lampControls_[i]->geometry(), lamps_[i] ? QColor(0, 255, 0) : QColor(255, 0, 0));
}

engine::DownloadChoice CGKDLDlg::ReadChoice() const {
    engine::DownloadChoice c;
    // Bit 0 is always set; each checked data box adds its own bit.
    c.flags = 1;
    const std::pair<int, std::uint32_t> flags[] = {{kIdActivities, 0x2}, {kIdEvents, 0x4}, {kIdSpeed, 0x8},
                                                   {kIdTechnical, 0x10}, {kIdCard, 0x20}};
    for (auto [id, bit] : flags)
        if (Checked(id)) c.flags |= bit;
    // The special box adds a fixed group of bits, and the 168-hour speed box counts only together
    // with it.
    if (Checked(kIdSpecial)) c.flags |= 0x3FC00 | (Checked(kIdSpeed168) ? 0x40000 : 0);
    const std::uint32_t days = FieldNumber(daysField_->text());
    // A field that is empty, not a number, 0 or above INT32_MAX gives 1 day: "abc" gives
    // FieldNumber 0 and so 1.
    c.days = days > 0 && days <= INT32_MAX ? static_cast<int>(days) : 1;
    // The fixed ranges override the field: -1 for complete and -2 for last download, which wins
    // when both are checked.
    if (Checked(kIdComplete)) c.days = -1;
    if (Checked(kIdLastDownload)) c.days = -2;
    const auto& ports = settings_->PortList();
    // With an empty port list the choice keeps its default port.
    if (!ports.empty()) c.port = ports.front();
    c.baud = 9600;
    // The rate stays 9600 when no listed button is checked; otherwise the first checked one in
    // this order wins.
    if (!Checked(kIdBaud9600)) {
        const std::pair<int, int> rates[] = {{kIdBaud19200, 19200}, {kIdBaud38400, 38400}, {kIdBaud57600, 57600},
                                             {kIdBaud115200, 115200}, {kIdBaudAbove, 115200}};
        for (auto [id, rate] : rates)
            if (Checked(id)) {
                c.baud = rate;
                break;
            }
    }
    return c;
}

void CGKDLDlg::AppendOutputLine(const QString& text) {
    // The tree owns the new item. The tooltip repeats the full text for lines wider than the
    // column, and repaint draws at once instead of waiting for the event loop.
    auto* item = new QTreeWidgetItem(output_, {text});
    item->setToolTip(0, text);
    output_->setCurrentItem(item);
    output_->scrollToItem(item);
    output_->repaint();
    repaint();
}

void CGKDLDlg::InsertOutputLinesAtTop(const std::vector<QString>& lines) {
    // Index i keeps the lines in the given order, all above the existing ones: [a, b] on top of
    // [x] gives a, b, x.
    for (std::size_t i = 0; i < lines.size(); ++i)
        output_->insertTopLevelItem(static_cast<int>(i), new QTreeWidgetItem(QStringList{lines[i]}));
    output_->repaint();
}

void CGKDLDlg::ClearOutput() {
    output_->clear();
    ShowResultPanel(false);
    output_->repaint();
}

QStringList CGKDLDlg::OutputLines() const {
    QStringList lines;
    // Returns the texts of column 0 from top to bottom, in the order they are shown.
    for (int i = 0; i < output_->topLevelItemCount(); ++i) lines << output_->topLevelItem(i)->text(0);
    return lines;
}

void CGKDLDlg::AdvanceProgress(int step) {
    // Past the maximum the bar wraps instead of stopping. With range 0 to 100, value 95 and step
    // 10, the sum 105 is too large, so the value becomes 0 + 10 = 10.
    const int next = progress_->value() + step;
    progress_->setValue(next > progress_->maximum() ? progress_->minimum() + step : next);
}

void CGKDLDlg::SetProgressToEnd() { progress_->setValue(progress_->maximum()); }

void CGKDLDlg::SetBaudButton(int rate) {
    CheckBaudButton(rate);
    repaint();
}

// Rates outside the list become 9600. 14400 is kept, so its lamps show it, while ButtonOfRate
// checks the 9600 button; the rate is also stored in the settings.
void CGKDLDlg::ShowBaudRate(int rate) {
    switch (rate) {
        case 9600: case 14400: case 19200: case 38400: case 57600: case 115200: case 230400: case 460800: break;
        default: rate = 9600;
    }
    lamps_ = LampsForRate(rate);
    CheckBaudButton(rate);
    settings_->SetBaudRate(rate);
    repaint();
}

void CGKDLDlg::SetRunButtonsEnabled(bool on) {
    // When enabling, the card-reader button takes its state from UpdateCardReaderButton rather
    // than being switched on unconditionally.
    Enable({kIdDownload, kIdSettings}, on);
    if (on)
        UpdateCardReaderButton();
    else
        Enable({kIdCardReader}, false);
}

void CGKDLDlg::SetOptionControlsEnabled(bool on) {
    // Each call restarts the progress bar at 0 of 100.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->repaint();
    Enable({kIdSettings, kIdDownload, kIdActivities, kIdEvents, kIdSpeed, kIdTechnical, kIdCard, kIdSlotLabel,
            kIdSpecial},
           on);
    // Disabling also switches off the dependent controls. Enabling restores each only where its
    // parent is checked: the 168-hour box with the special box, the day buttons with activities,
    // and the days field with the days button.
    if (!on) {
        Enable({kIdSpeed168, kIdComplete, kIdDay2, kIdDay8, kIdDay15, kIdDay29, kIdDay57, kIdDay92, kIdDays,
                kIdLastDownload},
               false);
    } else {
        Enable({kIdSpeed168}, Checked(kIdSpecial));
        if (Checked(kIdActivities)) {
            Enable({kIdComplete, kIdDay2, kIdDay8, kIdDay15, kIdDay29, kIdDay57, kIdDay92, kIdDays, kIdLastDownload},
                   true);
            daysField_->setEnabled(Checked(kIdDays));
        }
    }
    Enable({kIdBaudAbove, kIdBaud115200, kIdBaud57600, kIdBaud38400, kIdBaud19200, kIdBaud9600, kIdOutput}, on);
    repaint();
}

void CGKDLDlg::SaveOptions() {
    SavedOptions o;
    // The 57-day button has no bit, so with it selected tageFlags has no range bit and the choice
    // lives in tage alone.
    for (auto [bit, id] : kTreppBits)
        if (Checked(id)) o.trepp |= bit;
    for (auto [bit, id] : kTageBits)
        if (Checked(id)) o.tageFlags |= bit;
    o.tage = FieldNumber(daysField_->text());
    // This is 0 when no baud button is checked.
    o.dlSpeed = static_cast<std::uint32_t>(CheckedBaudRate());
    auto store = platform::RegistryStore::Default();
    StoreSavedOptions(store, o);
}

void CGKDLDlg::LoadOptions() {
    const auto o = LoadSavedOptions(platform::RegistryStore::Default());
    // If any value is missing or unreadable, the dialog keeps its current controls.
    if (!o) return;
    for (auto [bit, id] : kTreppBits) SetChecked(id, (o->trepp & bit) != 0);
    for (int id : kDayButtonsNoDays) SetChecked(id, false);
    for (auto [bit, id] : kTageBits)
        if (o->tageFlags & bit) SetChecked(id, true);
    daysField_->setText(QString::number(o->tage));
    // "57" has no bit of its own: no bit means it was selected, or at least
    // that the days field holds the range; some day range is always shown.
    if (!(o->tageFlags & (kTageComplete | kTage2 | kTage8 | kTage15 | kTage29 | kTage92 | kTageDays | kTageLast)))
        SetChecked(o->tage == 57 ? kIdDay57 : kIdDays, true);
    // The first checked range in kDayButtonsNoDays order becomes the selection; it is 0 if none is
    // checked.
    selectedDayButton_ = 0;
    for (int id : kDayButtonsNoDays)
        if (Checked(id) && !selectedDayButton_) selectedDayButton_ = id;
    // A stored rate above 460800 becomes 9600. A stored 0 checks the 9600 button through
    // ButtonOfRate and lights only the 9600 lamp.
    const int rate = o->dlSpeed > 460800 ? 9600 : static_cast<int>(o->dlSpeed);
    CheckBaudButton(rate);
    SetLamps(rate);
    // Applies the dependency rules to the restored checks and resets the progress bar.
    SetOptionControlsEnabled(true);
}

}  // namespace corvane::app
