#pragma once
// Check boxes and radio buttons whose check state only the dialog sets
// (a click just reports itself), and the baud buttons that check
// themselves and clear the others of their group on a click.
#include <QCheckBox>
#include <QRadioButton>
#include <vector>

namespace corvane::app {

class ManualCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
};

class ManualRadioButton : public QRadioButton {
public:
    explicit ManualRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
        setAutoExclusive(false);
    }

protected:
    void nextCheckState() override {}
};

// Unlike Qt's exclusive buttons, the whole group can be left unchecked.
class GroupRadioButton : public QRadioButton {
public:
    GroupRadioButton(const QString& text, QWidget* parent, std::vector<GroupRadioButton*>& group)
        : QRadioButton(text, parent), group_(group) {
        setAutoExclusive(false);
        group_.push_back(this);
    }

protected:
    void nextCheckState() override {
        for (auto* other : group_) other->setChecked(other == this);
    }

private:
    std::vector<GroupRadioButton*>& group_;
};

}  // namespace corvane::app
