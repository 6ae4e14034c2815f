#include "screens/shell/choosesport.h"

#include "documents/textwarmup.h"
#include "models/core/documentnames.h"
#include "models/core/hazard.h"
#include "screens/weather/digitalpsychrometer.h"
#include "screens/weather/weatherscreen.h"
#include "screens/shell/directory.h"
#include "screens/shell/readmeviewer.h"
#include "screens/shell/screenregistry.h"
#include "screens/shell/ui.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace sunwarden {

namespace {

// An option whose caption wraps within its box, as the layout asks for
// "Mannix Digital Psychrometer". The caption stays the button's text.
class WrappingOption : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        opt.text.clear();
        const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
        opt.rect = QRect(opt.rect.left(), (height() - indicator.height()) / 2, indicator.width() + 2, indicator.height());
        p.drawControl(QStyle::CE_RadioButton, opt);
        const int textLeft = indicator.right() + 8;
        const QRect textRect(textLeft, 0, width() - textLeft, height());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, caption);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = p.boundingRect(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, caption)
                             .adjusted(-2, -1, 2, 1);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

QRadioButton *option(QWidget *frame, const char *name, const QString &caption, const QRect &rect)
{
    auto *o = new WrappingOption(caption, frame);
    o->setObjectName(QString::fromLatin1(name));
    o->setGeometry(rect);
    o->setFont(ui::sans(13.5));
    return o;
}

QFrame *optionFrame(QWidget *parent, const char *name, const QRect &rect)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(rect);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

}  // namespace

ChooseSportScreen::ChooseSportScreen(QWidget *parent) : ScreenBase(Screen::ChooseSport, parent)
{
    using namespace ui;
    setWindowTitle(QStringLiteral("Sunwarden"));
    frameWindow(this, WindowFrame::MinimiseAndClose, 9375, 5925);
    setFont(sans(12, false));

    const QFont caption = sans(13.5);
    twoLineLabel(this, "LblTapSport", QStringLiteral("First:                     Select Sport"),
                 twips(720, 360, 3375, 735), caption);
    auto *sports = optionFrame(this, "Frame1", twips(240, 1200, 3855, 3615));
    football_ = option(sports, "OptFootball", QStringLiteral("Football"), twips(240, 360, 3375, 495));
    soccer_ = option(sports, "OptSoccer", QStringLiteral("Soccer"), twips(240, 960, 3375, 495));
    tennis_ = option(sports, "OptTennis", QStringLiteral("Tennis"), twips(240, 1560, 3375, 495));
    running_ = option(sports, "OptDistanceRunning", QStringLiteral("Distance Running"), twips(240, 2160, 3375, 495));
    baseball_ = option(sports, "OptBaseball", QStringLiteral("Baseball"), twips(240, 2880, 3375, 495));

    twoLineLabel(this, "lblSecondTapWeatherSource", QStringLiteral("Second:                       Select Weather Source"),
                 twips(4560, 360, 3975, 735), caption);
    auto *sources = optionFrame(this, "Frame2", twips(4440, 1320, 4815, 3255));
    airport_ = option(sources, "OptAirportData", QStringLiteral("Airport Data"), twips(240, 480, 3375, 495));
    airport_->setToolTip(QStringLiteral("Weather data from an airport near the field of play."));
    sling_ = option(sources, "OptSlingPsychrometer", QStringLiteral("Sling Psychrometer"), twips(240, 1320, 3375, 495));
    digital_ = option(sources, "OptMannixDigital", QStringLiteral("Mannix Digital       Psychrometer"),
                      twips(240, 2040, 3375, 855));
    digital_->setToolTip(QStringLiteral("Model: SAM 990DW, Mannix Instruments, Lynbrook, NY."));

    auto *intro = button(this, "cmdIntroduction", QStringLiteral("Introduction"), twips(240, 5040, 2055, 495), caption);
    auto *dir = button(this, "cmdDirectory", QStringLiteral("Directory"), twips(2460, 5040, 1695, 495), caption);
    dir->setToolTip(QStringLiteral("The Directory contains other calculators, guidelines and references."));
    auto *go = button(this, "cmdTableOfContents", QStringLiteral("Go To Calculator"), twips(4320, 5040, 2775, 495), caption);
    auto *reset = button(this, "Clear", QStringLiteral("Reset"), twips(7260, 5040, 975, 495), caption);
    auto *exitButton = button(this, "cmdExit", QStringLiteral("Exit"), twips(8400, 5040, 855, 495), caption);

    tabOrder({football_, airport_, soccer_, tennis_, running_, baseball_, sling_, digital_, go, exitButton, reset, dir,
              intro});

    // An option that receives the focus becomes selected.
    for (QRadioButton *o : {football_, soccer_, tennis_, running_, baseball_, airport_, sling_, digital_})
        o->installEventFilter(this);

    connect(intro, &QPushButton::clicked, this, &ChooseSportScreen::introduction);
    connect(dir, &QPushButton::clicked, this, &ChooseSportScreen::directory);
    connect(go, &QPushButton::clicked, this, &ChooseSportScreen::goToCalculator);
    connect(reset, &QPushButton::clicked, this, &ChooseSportScreen::clearOptions);
    connect(exitButton, &QPushButton::clicked, this, &ChooseSportScreen::exit);

    setCloseGuard(true);
    football_->setFocus();
    football_->setChecked(true);
}

void ChooseSportScreen::showEvent(QShowEvent *event)
{
    ScreenBase::showEvent(event);
    // While the coach chooses: the faces of the calculators this window opens
    // loaded and their glyphs drawn off screen, so that the first calculator
    // opens without finding, opening and drawing them.
    drawGlyphsSoon(this, [] { return WeatherScreen::faces(); });
}

bool ChooseSportScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto *o = qobject_cast<QRadioButton *>(watched))
            o->setChecked(true);
    return ScreenBase::eventFilter(watched, event);
}

void ChooseSportScreen::clearOptions()
{
    for (QRadioButton *o : {football_, soccer_, tennis_, running_, baseball_, airport_, sling_, digital_}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void ChooseSportScreen::introduction()
{
    openReadme({docs::Intro, locator::ChooseSport, nullptr, ViewerLinks::None});
}

void ChooseSportScreen::directory()
{
    if (auto *dir = qobject_cast<DirectoryScreen *>(ScreenRegistry::instance().show(Screen::Directory))) {
        dir->selectChooseCalculator();
        dir->focusBackToSelector();
    }
}

std::string_view ChooseSportScreen::chosenSport() const
{
    const struct {
        QRadioButton *option;
        std::string_view name;
    } sports[] = {{football_, kFootball}, {baseball_, kBaseball}, {tennis_, kTennis}, {soccer_, kSoccer},
                  {running_, kDistanceRunning}};
    for (const auto &s : sports)
        if (s.option->isChecked())
            return s.name;
    return {};
}

void ChooseSportScreen::goToCalculator()
{
    auto &registry = ScreenRegistry::instance();
    // The digital psychrometer's cloud list goes back to its "Cloud Cover" item
    // whichever source is chosen; its sky field keeps what it held.
    if (auto *digital = registry.ensureAs<DigitalPsychrometerScreen>(Screen::DigitalPsychrometer))
        digital->selectCloudCoverPrompt();

    std::string_view sport = chosenSport();

    // An incomplete choice opens the sling psychrometer: for the sport chosen,
    // or for football when none is. A chosen sport is never replaced: a soccer
    // coach who forgot the source must not read football guidance.
    Screen target = Screen::SlingPsychrometer;
    if (sport.empty()) {
        sport = kFootball;
    } else if (digital_->isChecked()) {
        target = Screen::DigitalPsychrometer;
    } else if (airport_->isChecked()) {
        target = Screen::AirportData;
    }
    if (QLineEdit *name = registry.field(target, "txtSportName"))
        ui::write(name, sport);
    registry.show(target);
}

void ChooseSportScreen::exit()
{
    setCloseGuard(false);
    ScreenRegistry::instance().runCloseList(CloseList::ChooseSportExit);
}

}  // namespace sunwarden
