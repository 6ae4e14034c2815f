#include "screens/weather/weatherscreen.h"

#include "documents/richtextpane.h"
#include "screens/shell/choosesport.h"
#include "screens/log/savetolog.h"
#include "screens/policy/policystrip.h"
#include "screens/shell/showdocument.h"
#include "screens/shell/ui.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace sunwarden {

namespace {

void emptyField(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->clear();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->clear();
}

void makeReadOnly(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setReadOnly(true);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->setReadOnly(true);
}

}  // namespace

void clearSelectorOptions()
{
    if (auto *selector = qobject_cast<ChooseSportScreen *>(ScreenRegistry::instance().ensure(Screen::ChooseSport)))
        selector->clearOptions();
}

WeatherScreen::WeatherScreen(Screen screen, const WeatherProfile &profile, QWidget *parent)
    : ScreenBase(screen, parent), profile_(profile)
{
    setWindowTitle(QString::fromUtf8(profile.caption));
    // The window grows below its controls to hold the heat policy's line.
    ui::frameWindow(this, profile.frame, profile.widthTwips, profile.heightTwips + kPolicyStripTwips);
    policyStrip_ = addPolicyStripBelow(this, screen, profile.widthTwips, profile.heightTwips);
}

QList<QFont> WeatherScreen::faces()
{
    return {ui::sans(12, false), ui::sans(12, true), ui::sans(13.5, true), ui::sans(9.75, true),
            ui::sans(8.25, false), ui::sans(8.25, true)};
}

QString WeatherScreen::hazardLevel() const
{
    return maxHazard_ ? maxHazard_->text().trimmed() : QString();
}

void WeatherScreen::ratePolicy(const QString &wbgtText)
{
    bool ok = false;
    const double f = wbgtText.trimmed().toDouble(&ok);
    if (ok)
        policyStrip_->setReading(f, sportName_ ? sportName_->text().trimmed() : QString());
    else
        policyStrip_->clearReading();
}

ShownFigure WeatherScreen::policyFigure() const
{
    return policyShownFigure(policyStrip_);
}

QLineEdit *WeatherScreen::makeSportName(const QRect &rect)
{
    sportName_ = ui::field(this, "txtSportName", rect, ui::FieldKind::Plain, ui::sans(13.5));
    return sportName_;
}

RichTextPane *WeatherScreen::makeGuidancePane(const QRect &rect)
{
    guidelines_ = new RichTextPane(this);
    guidelines_->setObjectName(QStringLiteral("txtGuidelines"));
    guidelines_->setGeometry(rect);
    guidelines_->setChangeRule(RichTextPane::ChangeRule::IndentAfterFirstCharacter);
    // The change rule leaves most of the document selected; like the text box
    // it stands for, the pane shows that selection only while it has the focus.
    QPalette pal = guidelines_->palette();
    pal.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::NoBrush));
    pal.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
    guidelines_->setPalette(pal);
    offerSaveToLog(this, guidelines_);
    return guidelines_;
}

void WeatherScreen::makeHazardFields(const char *wetBulbName, const QRect &risk, const QRect &wetBulb,
                                     const QRect &max, const QFont &font)
{
    wbgtRisk_ = ui::field(this, "txtWBGTRisk", risk, ui::FieldKind::Hidden, font);
    wbHazard_ = ui::field(this, wetBulbName, wetBulb, ui::FieldKind::Hidden, font);
    maxHazard_ = ui::field(this, "txtMaxHazard", max, ui::FieldKind::Hidden, font);
}

void WeatherScreen::makeButtons(const char *resetName, const QRect &calc, const QRect &reset, const QRect &home,
                                const QFont &font)
{
    calculate_ = ui::button(this, "cmdCalculate", QStringLiteral("Calculate"), calc, font);
    reset_ = ui::button(this, resetName, QStringLiteral("Reset"), reset, font);
    home_ = ui::button(this, "cmdHome", QStringLiteral("Home"), home, font);
    connect(calculate_, &QPushButton::clicked, this, [this] { calculate(); });
    connect(reset_, &QPushButton::clicked, this, [this] { this->reset(); });
    connect(home_, &QPushButton::clicked, this, [this] { goHome(); });
}

void WeatherScreen::applyHazard(const HazardOutcome &hazard)
{
    ui::write(wbgtRisk_, hazard.wbgtRisk);
    ui::write(wbHazard_, hazard.wbHazard);
    ui::write(maxHazard_, hazard.maxHazard);
    if (testSelectGuideline_ && profile_.testField != TestFieldRule::Untouched) {
        emptyField(testSelectGuideline_);
        testSelectGuideline_->show();
    }
    for (std::string_view document : hazard.documents)
        showDocument(guidelines_, document);
    // The selection runs to the end of the document; the reader starts at its top.
    if (!hazard.documents.empty())
        guidelines_->verticalScrollBar()->setValue(0);
    if (testSelectGuideline_ && profile_.testField == TestFieldRule::ShowEmptyThenReadOnly)
        makeReadOnly(testSelectGuideline_);
}

void WeatherScreen::endOnCalculate()
{
    calculate_->setFocus(Qt::OtherFocusReason);
    guidelines_->setFocus(Qt::OtherFocusReason);
    calculate_->setFocus(Qt::OtherFocusReason);
}

void WeatherScreen::indentGuidance()
{
    guidelines_->applyChangeRule();
}

void WeatherScreen::goHome()
{
    const HomeSteps steps = profile_.home;
    auto &registry = ScreenRegistry::instance();
    if (steps.emptySportName)
        sportName_->clear();
    if (steps.showSelectorFirst)
        registry.show(Screen::ChooseSport);
    clearSelectorOptions();
    // The list closes this screen too: nothing of it may be touched afterwards.
    registry.runCloseList(steps.closeList);
    if (!steps.showSelectorFirst)
        registry.show(Screen::ChooseSport);
}

}  // namespace sunwarden
