#pragma once

// The shared part of the yes-or-no popups with a check box: the chat report panel in its wrapper,
// the box toggled by taps, and answers taken once: a second Yes or No during the exit is ignored.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class CheckBoxConfirmationPopUp : public FeaturePopUp {
public:
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    bool isChecked() const { return checkmarckChecked; }

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> content;

protected:
    CheckBoxConfirmationPopUp() = default;
    // Fills the panel's texts and sets the box's visibility.
    virtual void setupContent() = 0;
    virtual void yes() = 0;
    virtual void no() { }
    void centerCheckBox();

    bool checkmarckChecked {false};

private:
    void build() override;
    void onCheckmarkClicked();
    void answer(bool isYes);
};

} // namespace brimble
