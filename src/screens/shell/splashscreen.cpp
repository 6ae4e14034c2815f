#include "screens/shell/splashscreen.h"

#include "documents/richtextpane.h"
#include "models/core/documentnames.h"
#include "screens/shell/screenregistry.h"
#include "screens/shell/showdocument.h"
#include "screens/shell/ui.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace sunwarden {

namespace {

// A flat white button with a thin grey edge, a thicker black one while it has
// the focus, grey while pressed: drawn here rather than by a style sheet, as
// the first style sheet a program sets starts Qt's whole style sheet engine.
class FlatButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect all = rect();
        painter.fillRect(all, isDown() ? QColor(0xe0, 0xe0, 0xe0) : QColor(Qt::white));
        const int edge = hasFocus() ? 2 : 1;
        const QColor line = hasFocus() ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80);
        painter.fillRect(QRect(all.left(), all.top(), all.width(), edge), line);
        painter.fillRect(QRect(all.left(), all.bottom() - edge + 1, all.width(), edge), line);
        painter.fillRect(QRect(all.left(), all.top(), edge, all.height()), line);
        painter.fillRect(QRect(all.right() - edge + 1, all.top(), edge, all.height()), line);
        painter.setPen(Qt::black);  // on white whatever the desktop's colours
        painter.drawText(all.adjusted(edge, edge, -edge, -edge), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
};

QPushButton *flatButton(QWidget *parent, const char *name, const QString &text, const QRect &rect)
{
    return ui::placeButton(new FlatButton(text, parent), name, rect, ui::sans(8.25, false));
}

}  // namespace

SplashScreen::SplashScreen(QWidget *parent) : ScreenBase(Screen::Splash, parent)
{
    using namespace ui;
    frameWindow(this, WindowFrame::Borderless, 9405, 6240);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDarkRed);
    setPalette(pal);

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Frame1"));
    panel_->setGeometry(twips(360, 255, 8655, 5715));
    panel_->setAutoFillBackground(true);
    QPalette white = panel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel_->setPalette(white);

    // Each label starts in a box that holds its caption and shrinks to its
    // text when it is first painted (see eventFilter): the font is measured
    // only once it is needed for drawing, after the window has appeared.
    captions_[0] = label(panel_, "lblSunwarden", QStringLiteral("Sunwarden"), twips(1920, 1560, 4200, 690),
                         ui::font(Face::Arial, 26.25, true));
    captions_[1] = label(panel_, "lblTerribleThing", QStringLiteral("(A Player Is A Terrible Thing To Melt)"),
                         twips(1680, 2520, 6600, 420), ui::font(Face::ComicSansMs, 14.25, true));

    const struct {
        const char *name;
        int left, top;
    } pictures[] = {{"Image1", 120, 120}, {"imgNoMelt2", 7200, 120}, {"imgNoMelt3", 120, 3255}, {"imgNomelt4", 7200, 3240}};
    for (const auto &p : pictures)
        emblem(panel_, p.name, twips(p.left, p.top, 1350, 1350));

    auto *disclaimer = flatButton(panel_, "cmdDisclaimer", QStringLiteral("Readme: Conditions of Use"),
                                  twips(720, 4920, 2055, 495));
    auto *acceptButton = flatButton(panel_, "cmdAccept", QStringLiteral("Accept Conditions of Use"),
                                    twips(2925, 4920, 2415, 495));
    auto *declineButton = flatButton(panel_, "cmdDecline", QStringLiteral("Decline Conditions of Use/Exit"),
                                     twips(5520, 4920, 2490, 495));
    tabOrder({disclaimer, acceptButton, declineButton});

    connect(disclaimer, &QPushButton::clicked, this, &SplashScreen::showConditions);
    connect(acceptButton, &QPushButton::clicked, this, &SplashScreen::accept);
    connect(declineButton, &QPushButton::clicked, this, &SplashScreen::decline);

    // Labels and pictures take their clicks; only the bare panel closes the screen.
    for (QLabel *l : panel_->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_NoMousePropagation);
    // Every typed character reaches the screen before its controls.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    disclaimer->setFocus();
}

bool SplashScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        // A label only as large as its text leaves the white beside it to the
        // panel, where a click closes the screen.
        for (QLabel *caption : captions_) {
            if (watched == caption && caption->size() != caption->sizeHint())
                caption->resize(caption->sizeHint());
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        // Enter and Space press the focused button, so the screen can be used
        // from the keyboard.
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            return false;
        default:
            break;
        }
        if (!key->text().isEmpty()) {
            dismiss();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == panel_) {
        dismiss();
        return true;
    }
    return ScreenBase::eventFilter(watched, event);
}

void SplashScreen::dismiss()
{
    ScreenRegistry::instance().close(Screen::Splash);
}

void SplashScreen::accept()
{
    auto &registry = ScreenRegistry::instance();
    registry.show(Screen::ChooseSport);
    registry.close(Screen::Splash);
}

void SplashScreen::showConditions()
{
    auto &registry = ScreenRegistry::instance();
    ScreenBase *about = registry.show(Screen::About);
    if (auto *pane = about->findChild<RichTextPane *>(QStringLiteral("txtDisclaimer"))) {
        showDocument(pane, docs::Disclaimer);
        pane->setFocus();
    }
    if (auto *back = about->findChild<QPushButton *>(QStringLiteral("cmdOK")))
        back->setFocus();
    registry.close(Screen::Splash);
}

void SplashScreen::decline()
{
    ScreenRegistry::instance().runCloseList(CloseList::SplashDecline);
}

}  // namespace sunwarden
