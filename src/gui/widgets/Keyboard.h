// An on-screen keyboard typing into a text area. While it is on screen, so does the physical one.
#pragma once

#include "gui/widgets/TextArea.h"

namespace orvix {

class Keyboard : public Widget {
public:
    Keyboard(std::shared_ptr<Widget> parent, std::shared_ptr<TextArea> textArea);
    ~Keyboard() override;

    // The OK key, and the physical enter key instead of a line break.
    void setOnOk(std::function<void()> callback);
    bool hasOkAction() const;

    // The close key. The keyboard stays, attached to its text area.
    void setOnCancel(std::function<void()> callback);

    void hideEnterKey();
    void setNumericLayout();

private:
    std::shared_ptr<TextArea> target;
    std::function<void()> onCancel;
    std::function<void()> onOk;
};

} // namespace orvix
