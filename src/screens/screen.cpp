#include "screens/screen.h"

#include "screens/screenregistry.h"

#include <QCloseEvent>
#include <QGuiApplication>

namespace sunwarden {

ScreenBase::ScreenBase(Screen screen, QWidget *parent) : QWidget(parent), screen_(screen)
{
    setObjectName(screenName(screen));
    setAttribute(Qt::WA_DeleteOnClose);
}

ScreenBase::~ScreenBase()
{
    ScreenRegistry::instance().forget(this);
}

bool ScreenBase::closeByProgram()
{
    const bool before = closingByProgram_;
    closingByProgram_ = true;
    const bool closed = close();
    closingByProgram_ = before;
    return closed;
}

bool ScreenBase::programEnding()
{
    // While a session is being saved the session manager may ask every window
    // to close: refusing would cancel the user's logout or shutdown.
    return ScreenRegistry::instance().ending() || (qGuiApp && qGuiApp->isSavingSession());
}

void ScreenBase::closeEvent(QCloseEvent *event)
{
    if (closeGuard_ && !programEnding()) {
        event->ignore();
        return;
    }
    event->accept();
    ScreenRegistry::instance().forget(this);
}

}  // namespace sunwarden
