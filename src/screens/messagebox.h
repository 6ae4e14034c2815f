#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace sunwarden {

// The program's one message box: modal, captioned "Sunwarden", one OK button.
void showMessage(QWidget *parent, const QString &text);

// Tests replace the modal box with a recorder; an empty function restores it.
using MessageSink = std::function<void(QWidget *parent, const QString &text)>;
void setMessageSink(MessageSink sink);

}  // namespace sunwarden
