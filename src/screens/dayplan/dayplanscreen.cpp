#include "screens/dayplan/dayplanscreen.h"

#include "documents/textwarmup.h"
#include "models/classic/corrections.h"
#include "models/core/documentnames.h"
#include "models/core/numeric.h"
#include "models/dayplan/policyplan.h"
#include "models/dayplan/rowreading.h"
#include "screens/dayplan/dayplot.h"
#include "screens/field/fieldcontrols.h"
#include "screens/field/fieldwbgtscreen.h"
#include "screens/field/numberfield.h"
#include "screens/policy/policychoice.h"
#include "screens/policy/policystrip.h"
#include "screens/shell/messagebox.h"
#include "screens/shell/printing.h"
#include "screens/shell/readmeviewer.h"
#include "screens/shell/screenregistry.h"
#include "screens/shell/ui.h"
#include "services/forecast/openmeteoclient.h"
#include "services/forecast/weatherservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPagedPaintDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSettings>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QResizeEvent>
#include <QTableView>
#include <QTimeEdit>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

namespace sunwarden {

namespace {

using namespace fieldcontrols;

// The service updates its forecasts several times a day; one older than this
// is flagged.
constexpr qint64 kStaleForecastHours = 12;

// A file bigger than this is no forecast for a day or a week.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

const char *const kColumns[] = {"Time", "Air", "Humidity", "Wind", "Sky", "WBGT in sun", "WBGT in shade", "Hazard",
                                "Action"};
enum Column { ColTime, ColAir, ColHumidity, ColWind, ColSky, ColSun, ColShade, ColHazard, ColAction };
// Where the forecast gives its own WBGT, its column follows the shade's.
constexpr char kServiceColumn[] = "Weather service WBGT";

// An hour where the service's WBGT and ours differ by more than the gap.
const QColor kDisagreeCell(0xFF, 0xE8, 0xB0);
constexpr char16_t kDisagreeMark = u'\u26A0';

bool anyServiceWbgt(const std::vector<PlanHour> &hours)
{
    return std::any_of(hours.begin(), hours.end(), [](const PlanHour &h) { return h.serviceWbgtF.has_value(); });
}

QString disagreeTip(const PlanHour &h, const QString &unit)
{
    return QStringLiteral("The weather service's WBGT (%1 %3) and ours in sun (%2 %3) differ by more than 2 \u00b0F. "
                          "Both are estimates: plan by the higher, and measure on site.")
        .arg(ui::toQString(h.serviceWbgt), ui::toQString(h.wbgtSun), unit);
}

const QColor kBadRow(0xFD, 0xE2, 0xE2);

// The lengths a practice may be given, in minutes.
constexpr int kPracticeLengths[] = {60, 90, 120, 150, 180, 240};

QString lengthText(int minutes)
{
    const int h = minutes / 60, m = minutes % 60;
    QString text = h == 1 ? QStringLiteral("1 hour") : QStringLiteral("%1 hours").arg(h);
    if (m)
        text += QStringLiteral(" %1 minutes").arg(m);
    return text;
}

// White on dark colours, black on light ones (by luma), so every level reads.
QColor textOn(const QColor &background)
{
    const double luma = 0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
    return luma < 140 ? QColor(Qt::white) : QColor(Qt::black);
}

// The hazard levels' colours: green, yellow, orange, red, black.
QColor levelColour(int level)
{
    switch (level) {
    case 1:
        return QColor(0x2E, 0x9A, 0x3C);
    case 2:
        return QColor(0xF0, 0xC8, 0x00);
    case 3:
        return QColor(0xF0, 0x80, 0x00);
    case 4:
        return QColor(0xD0, 0x20, 0x20);
    default:
        return QColor(0x20, 0x20, 0x20);
    }
}

// The colour of an hour's hazard cell: its band's under the heat policy
// chosen (PolicyChoice, read once for the whole table), else its level's.
QColor hazardColour(const HeatPolicy *policy, const PlanHour &h)
{
    return policy ? QColor::fromRgb(policy->bands[size_t(ratePolicy(*policy, h.wbgtSunF).band)].colour)
                  : levelColour(h.level);
}

// A scroll area whose widget fills it while it has room for the widget's
// least size, and keeps that size, scrolled, when it has not.
class FittingScrollArea : public QScrollArea {
public:
    explicit FittingScrollArea(QWidget *parent) : QScrollArea(parent) {}
    void setFittedWidget(QWidget *w)
    {
        setWidget(w);
        w->installEventFilter(this);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        fit();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            fit();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    void fit()
    {
        QWidget *w = widget();
        if (!w)
            return;
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        const QSize most = maximumViewportSize();  // without scroll bars
        // A scroll bar one way takes its breadth from the other.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        bool down = least.height() > most.height();
        const bool across = least.width() > most.width() - (down ? bar : 0);
        down = down || least.height() > most.height() - (across ? bar : 0);
        setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        const QSize size = QSize(most.width() - (down ? bar : 0), most.height() - (across ? bar : 0)).expandedTo(least);
        if (w->size() != size)
            w->resize(size);
    }
};

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QTimeZone zoneNamed(const QString &id)
{
    return QTimeZone(id.toLatin1());
}

QString sourcesLine()
{
    return QStringLiteral("WBGT from the field model of Liljegren et al. (2008), as in the Field WBGT window; "
                          "actions from Sunwarden's guidance pages (the ACSM 2007 table, Armstrong et al. 2007). "
                          "Estimates: measure on site when you can.");
}

}  // namespace

DayPlanScreen::DayPlanScreen(QWidget *parent) : ScreenBase(Screen::DayPlan, parent)
{
    setWindowTitle(QStringLiteral("When Is It Safe Today"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ui::sans(9.75, false));

    sport_ = sportList(this);
    place_ = new QLabel(this);
    place_->setObjectName(QStringLiteral("lblPlaceName"));
    place_->setAccessibleName(QStringLiteral("Place"));
    place_->setTextFormat(Qt::PlainText);
    latitude_ = numberField(this, "txtLatitude", QStringLiteral("Decimal degrees, south negative"), 9);
    longitude_ = numberField(this, "txtLongitude", QStringLiteral("Decimal degrees, west negative"), 9);
    longitude_->setAccessibleName(QStringLiteral("Longitude"));
    timeZone_ = timeZoneList(this);
    date_ = dateEdit(this);
    tempUnit_ = tempUnitList(this);
    windUnit_ = windUnitList(this);
    windHeight_ = windHeightList(this);
    humidityKind_ = pickList(this, "cboHumidityKind", {QStringLiteral("Relative humidity %"), QStringLiteral("Dew point")});
    humidityKind_->setToolTip(QStringLiteral("What the third column of pasted rows holds; a value ending in % is "
                                             "always a relative humidity"));
    sky_ = skyList(this);
    sky_->setToolTip(QStringLiteral("The sky for hours whose row gives none"));
    builtUp_ = new QCheckBox(QStringLiteral("Built-up area (town wind)"), this);
    builtUp_->setObjectName(QStringLiteral("chkBuiltUp"));

    rows_ = new QPlainTextEdit(this);
    rows_->setObjectName(QStringLiteral("txtRows"));
    rows_->setAccessibleName(QStringLiteral("Hours typed or pasted"));
    rows_->setPlaceholderText(QStringLiteral("Paste or type one hour a line:\n15:00, 91, 55%, 8, Sunny\n"
                                             "time, air, humidity or dew point, wind, sky item or W/m\u00b2"));
    rows_->setTabChangesFocus(true);
    rows_->setLineWrapMode(QPlainTextEdit::NoWrap);

    fetch_ = button(this, "cmdFetch", QStringLiteral("Get Forecast"));
    fetch_->setToolTip(QStringLiteral("The hourly forecast for the latitude, longitude and date, from the source "
                                      "chosen beside"));
    sourceList_ = pickList(this, "cboForecastSource",
                           {sourceName(ForecastSource::UsWeatherService), sourceName(ForecastSource::OpenMeteo)});
    sourceList_->setAccessibleName(QStringLiteral("Forecast from"));
    sourceList_->setToolTip(QStringLiteral("In the United States, the US National Weather Service or Open-Meteo; "
                                           "elsewhere Open-Meteo, which forecasts for any place on Earth"));
    QPushButton *open = button(this, "cmdOpenFile", QStringLiteral("Open File\u2026"));
    open->setToolTip(QStringLiteral("A CSV file with a header, or a saved forecast of the US weather service or of "
                                    "Open-Meteo (.json)"));
    QPushButton *plan = button(this, "cmdPlan", QStringLiteral("Plan From Rows"));
    plan->setToolTip(QStringLiteral("Rate the rows typed or pasted above"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("barFetch"));
    progress_->setRange(0, 0);
    progress_->setMaximumHeight(14);
    progress_->setTextVisible(false);
    progress_->hide();

    sourceLabel_ = ui::wrappedLabel(this, "lblSource");
    sourceLabel_->setAccessibleName(QStringLiteral("Where the hours come from"));
    sourceLabel_->setTextFormat(Qt::PlainText);
    // The worldwide source's credit, as its licence asks, beside its data.
    credit_ = ui::wrappedLabel(this, "lblCredit");
    credit_->setAccessibleName(QStringLiteral("Credit for the forecast"));
    credit_->setTextFormat(Qt::RichText);
    credit_->setOpenExternalLinks(true);
    credit_->setText(QStringLiteral("<a href=\"%1\">%2</a> (licence <a href=\"%3\">%4</a>); the WBGT and the "
                                    "advice are Sunwarden's own, made from its forecast.")
                         .arg(QString::fromLatin1(kOpenMeteoLink), QString::fromLatin1(kOpenMeteoCredit),
                              QString::fromLatin1(kOpenMeteoLicenceLink), QString::fromLatin1(kOpenMeteoLicence)));
    credit_->hide();
    notes_ = ui::wrappedLabel(this, "lblNotes");
    notes_->setAccessibleName(QStringLiteral("Notes on the hours"));
    notes_->setTextFormat(Qt::PlainText);
    QPalette notePal = notes_->palette();
    notePal.setColor(QPalette::WindowText, ui::kDarkRed);
    notes_->setPalette(notePal);

    summary_ = ui::wrappedLabel(this, "lblSummary");
    summary_->setAccessibleName(QStringLiteral("Safe hours"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setFont(ui::sans(11, true));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    plot_ = new DayPlot(this);

    // The practice: when it starts and how long it lasts; the band that
    // governs all of it is the first line of the answer.
    practiceStart_ = new QTimeEdit(QTime(15, 30), this);
    practiceStart_->setObjectName(QStringLiteral("tmePracticeStart"));
    practiceStart_->setDisplayFormat(QStringLiteral("HH:mm"));
    practiceStart_->setAccessibleName(QStringLiteral("Practice starts at"));
    practiceLength_ = new QComboBox(this);
    practiceLength_->setObjectName(QStringLiteral("cboPracticeLength"));
    practiceLength_->setAccessibleName(QStringLiteral("Practice lasts"));
    for (int minutes : kPracticeLengths)
        practiceLength_->addItem(lengthText(minutes), minutes);
    practiceLength_->setCurrentIndex(2);
    practice_ = ui::wrappedLabel(this, "lblPractice");
    practice_->setTextFormat(Qt::PlainText);
    practice_->setAutoFillBackground(true);
    practice_->setMargin(4);
    practice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    practice_->setAccessibleName(QStringLiteral("The band that governs the practice"));
    practice_->setFont(ui::sans(10, true));

    model_ = new QStandardItemModel(0, int(std::size(kColumns)), this);
    table_ = ui::readOnlyTable(this, "tblHours", QStringLiteral("Hour by hour"), model_);
    // Room for its heads and four hours at least, before the picture grows.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                             4 * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth());

    QPushButton *print = button(this, "cmdPrint", QStringLiteral("Print\u2026"));
    QPushButton *readme = button(this, "cmdReadMe", QStringLiteral("Read Me"));
    QPushButton *backButton = button(this, "cmdBack", QStringLiteral("Back"));

    // Layout: the place and units on top; the rows and the answer with its
    // picture side by side; the table; the buttons.
    auto *where = new QGroupBox(QStringLiteral("Place, day and units"), this);
    auto *grid = new QGridLayout(where);
    grid->addWidget(captionFor(where, "lblSport", QStringLiteral("Sport"), sport_), 0, 0);
    grid->addWidget(sport_, 0, 1);
    grid->addWidget(captionFor(where, "lblLatitude", QStringLiteral("Latitude, longitude"), latitude_), 0, 2);
    auto *coords = new QHBoxLayout;
    coords->addWidget(latitude_);
    coords->addWidget(longitude_);
    grid->addLayout(coords, 0, 3);
    grid->addWidget(captionFor(where, "lblTimeZone", QStringLiteral("Time zone"), timeZone_), 0, 4);
    grid->addWidget(timeZone_, 0, 5);
    grid->addWidget(captionFor(where, "lblDate", QStringLiteral("Date"), date_), 0, 6);
    grid->addWidget(date_, 0, 7);
    grid->addWidget(captionFor(where, "lblTempUnit", QStringLiteral("Temperature"), tempUnit_), 1, 0);
    grid->addWidget(tempUnit_, 1, 1);
    grid->addWidget(captionFor(where, "lblWindUnit", QStringLiteral("Wind in, measured at"), windUnit_), 1, 2);
    auto *windRow = new QHBoxLayout;
    windRow->addWidget(windUnit_);
    windRow->addWidget(windHeight_, 1);
    grid->addLayout(windRow, 1, 3);
    grid->addWidget(captionFor(where, "lblHumidityKind", QStringLiteral("Third column"), humidityKind_), 1, 4);
    grid->addWidget(humidityKind_, 1, 5);
    grid->addWidget(captionFor(where, "lblSky", QStringLiteral("Day's sky"), sky_), 1, 6);
    grid->addWidget(sky_, 1, 7);
    grid->addWidget(place_, 2, 0, 1, 4);
    grid->addWidget(captionFor(where, "lblPracticeStart", QStringLiteral("Practice from"), practiceStart_), 2, 4);
    auto *practiceRow = new QHBoxLayout;
    practiceRow->addWidget(practiceStart_);
    practiceRow->addWidget(captionFor(where, "lblPracticeLength", QStringLiteral("for"), practiceLength_));
    practiceRow->addWidget(practiceLength_, 1);
    grid->addLayout(practiceRow, 2, 5);
    grid->addWidget(builtUp_, 2, 6, 1, 2);
    windHeight_->setAccessibleName(QStringLiteral("Wind measured at"));

    auto *rowsBox = new QGroupBox(QStringLiteral("Hours"), this);
    auto *rowsLayout = new QVBoxLayout(rowsBox);
    auto *sourceButtons = new QHBoxLayout;
    sourceButtons->addWidget(fetch_);
    sourceButtons->addWidget(sourceList_, 1);
    rowsLayout->addLayout(sourceButtons);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(open);
    fileButtons->addWidget(plan);
    fileButtons->addStretch(1);
    rowsLayout->addLayout(fileButtons);
    rowsLayout->addWidget(progress_);
    rowsLayout->addWidget(rows_, 1);
    rowsLayout->addWidget(sourceLabel_);
    rowsLayout->addWidget(credit_);
    rowsLayout->addWidget(notes_);

    auto *answer = new QVBoxLayout;
    answer->addWidget(practice_);
    answer->addWidget(summary_);
    answer->addWidget(plot_, 1);

    auto *middle = new QHBoxLayout;
    middle->addWidget(rowsBox, 2);
    middle->addLayout(answer, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(readme);
    buttons->addStretch(1);
    buttons->addWidget(backButton);

    // Everything but the buttons scrolls when the window is made smaller than
    // it needs, so that Print, Read Me and Back stay in reach on any screen.
    auto *body = new QFrame;
    body->setObjectName(QStringLiteral("frmBody"));
    body->setFrameShape(QFrame::NoFrame);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(where);
    bodyLayout->addLayout(middle, 3);
    bodyLayout->addWidget(table_, 3);
    auto *scroll = new FittingScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrBody"));
    scroll->setAccessibleName(QStringLiteral("The plan, scrolled when the window is small"));
    body->setAccessibleName(QStringLiteral("The plan"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFittedWidget(body);
    practice_->installEventFilter(this);
    summary_->installEventFilter(this);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    outer->addLayout(buttons);

    client_ = new WeatherServiceClient(this);
    connect(client_, &WeatherServiceClient::progress, this, [this](const QString &stage) {
        progress_->show();
        sourceLabel_->setText(stage);
    });
    connect(client_, &WeatherServiceClient::fetched, this, &DayPlanScreen::forecastFetched);
    connect(client_, &WeatherServiceClient::failed, this, &DayPlanScreen::fetchFailed);
    openMeteo_ = new OpenMeteoClient(this);
    connect(openMeteo_, &OpenMeteoClient::progress, this, [this](const QString &stage) {
        progress_->show();
        sourceLabel_->setText(stage);
    });
    connect(openMeteo_, &OpenMeteoClient::fetched, this,
            [this](const QByteArray &json, const OpenMeteoForecast &) { openMeteoFetched(json); });
    connect(openMeteo_, &OpenMeteoClient::failed, this, &DayPlanScreen::fetchFailed);
    connect(fetch_, &QPushButton::clicked, this, &DayPlanScreen::fetchForecast);
    connect(open, &QPushButton::clicked, this, &DayPlanScreen::openFileDialog);
    connect(plan, &QPushButton::clicked, this, &DayPlanScreen::planFromRows);
    connect(print, &QPushButton::clicked, this, &DayPlanScreen::print);
    connect(readme, &QPushButton::clicked, this,
            [] { openReadme(ReadmeRequest{docs::WhenIsItSafeToday, locator::DayPlan}); });
    connect(backButton, &QPushButton::clicked, this, &DayPlanScreen::back);
    // Whatever changes how the hours are rated rates them again.
    for (QComboBox *list : {sport_, timeZone_, tempUnit_, windUnit_, windHeight_, humidityKind_, sky_})
        connect(list, &QComboBox::currentIndexChanged, this, &DayPlanScreen::replan);
    connect(date_, &QDateEdit::dateChanged, this, &DayPlanScreen::replan);
    connect(practiceStart_, &QTimeEdit::timeChanged, this, &DayPlanScreen::replan);
    connect(practiceLength_, &QComboBox::currentIndexChanged, this, &DayPlanScreen::replan);
    connect(&PolicyChoice::instance(), &PolicyChoice::changed, this, &DayPlanScreen::replan);
    connect(builtUp_, &QCheckBox::toggled, this, &DayPlanScreen::replan);
    for (QLineEdit *f : {latitude_, longitude_}) {
        connect(f, &QLineEdit::editingFinished, this, &DayPlanScreen::replan);
        connect(f, &QLineEdit::textChanged, this, &DayPlanScreen::offerSources);
        // Coordinates typed are no longer the field window's place.
        connect(f, &QLineEdit::textEdited, this, [this] { placeCountry_.clear(); });
    }

    ui::tabOrder({sport_, latitude_, longitude_, timeZone_, date_, tempUnit_, windUnit_, windHeight_, humidityKind_,
                  sky_, practiceStart_, practiceLength_, builtUp_, fetch_, sourceList_, open, plan, rows_, table_, print, readme, backButton});
    for (QLineEdit *inner : date_->findChildren<QLineEdit *>())
        inner->setAccessibleName(date_->accessibleName());
    for (QLineEdit *inner : practiceStart_->findChildren<QLineEdit *>())
        inner->setAccessibleName(practiceStart_->accessibleName());

    // Until the field window says otherwise: what it last remembered.
    QSettings s;
    s.beginGroup(QStringLiteral("FieldWBGT"));
    latitude_->setText(s.value(QStringLiteral("latitude")).toString().left(latitude_->maxLength()));
    longitude_->setText(s.value(QStringLiteral("longitude")).toString().left(longitude_->maxLength()));
    place_->setText(s.value(QStringLiteral("place")).toString());
    if (!place_->text().isEmpty())
        placeCountry_ = s.value(QStringLiteral("placeCountry")).toString();
    const QString zone = s.value(QStringLiteral("timeZone")).toString();
    if (const int i = timeZone_->findText(zone); !zone.isEmpty() && i >= 0)
        timeZone_->setCurrentIndex(i);
    for (auto [key, list] : {std::pair{"tempUnit", tempUnit_}, std::pair{"windUnit", windUnit_}}) {
        const int i = s.value(QString::fromLatin1(key), 0).toInt();
        if (i >= 0 && i < list->count())
            list->setCurrentIndex(i);
    }
    builtUp_->setChecked(s.value(QStringLiteral("builtUp"), false).toBool());
    s.endGroup();

    // Within a 1366x768 screen less its taskbar and the title bar.
    resize(1200, 680);
    loadLastForecast();
    offerSources();
    showPlan();
}

QString DayPlanScreen::sourceName(ForecastSource source)
{
    return source == ForecastSource::OpenMeteo ? QStringLiteral("Open-Meteo (worldwide)")
                                               : QStringLiteral("US National Weather Service");
}

QString DayPlanScreen::forecastCacheFolder()
{
    // Copies of what the services sent, fetched again at will: the cache
    // folder, which backups and roaming profiles may leave out.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/forecasts");
}

QString DayPlanScreen::forecastCachePath(const QString &latitude, const QString &longitude)
{
    // A place is its coordinates to 0.01 degree: a forecast's grid is coarser.
    const auto part = [](const QString &text) {
        bool ok = false;
        const double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        return ok && std::isfinite(v) ? QString::number(std::round(v * 100) / 100 + 0.0, 'f', 2) : QStringLiteral("none");
    };
    return forecastCacheFolder() + QStringLiteral("/forecast_%1_%2.json").arg(part(latitude), part(longitude));
}

void DayPlanScreen::takeFromFieldWindow()
{
    const auto *field = qobject_cast<const FieldWbgtScreen *>(ScreenRegistry::instance().window(Screen::FieldWbgt));
    if (!field)
        return;
    returnTo_ = Screen::FieldWbgt;
    const FieldWbgtScreen::Setup from = field->setup();
    const auto pickText = [](QComboBox *into, const QString &item) {
        if (const int i = into->findText(item); i >= 0)
            into->setCurrentIndex(i);
    };
    latitude_->setText(from.latitude);
    longitude_->setText(from.longitude);
    place_->setText(from.place);
    pickText(sport_, from.sport);
    pickText(timeZone_, from.timeZone);
    pickText(tempUnit_, from.tempUnit);
    pickText(windUnit_, from.windUnit);
    pickText(windHeight_, from.windHeight);
    pickText(sky_, from.sky);
    date_->setDate(from.date);
    builtUp_->setChecked(from.builtUp);
    placeCountry_ = from.place.isEmpty() ? QString() : QSettings().value(QStringLiteral("FieldWBGT/placeCountry")).toString();
    offerSources();
    // The place's own kept forecast, when the plan shows another place's.
    const QString kept = forecastCachePath(latitude_->text(), longitude_->text());
    if (QFile::exists(kept) && (source_ == Source::None || source_ == Source::Forecast))
        loadCachedForecast(kept);
    replan();
}

PlanSettings DayPlanScreen::settings() const
{
    PlanSettings s;
    const QDate d = date_->date();
    s.date = {d.year(), d.month(), d.day()};
    s.latitude = ui::toStd(numberText(latitude_));
    s.longitude = ui::toStd(numberText(longitude_));
    s.sport = ui::toStd(sport_->currentText());
    s.celsius = tempUnit_->currentIndex() == 1;
    s.windUnit = kWindUnits[std::max(0, windUnit_->currentIndex())].unit;
    s.urban = builtUp_->isChecked();
    if (sky_->currentIndex() >= 0 && sky_->currentText() != ui::toQString(kCloudCoverPrompt))
        s.daySkyItem = ui::toStd(sky_->currentText());
    const QTimeZone zone = zoneNamed(timeZone_->currentText());
    s.offsetAtUtc = [zone](std::int64_t utcMinute) {
        return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcMinute * 60, Qt::UTC)) / 60;
    };
    s.offsetAtLocal = [zone](CivilDate date, int minutes) {
        const QDateTime local(QDate(date.year, date.month, date.day), QTime(minutes / 60, minutes % 60), zone);
        return local.offsetFromUtc() / 60;
    };
    return s;
}

void DayPlanScreen::planFromRows()
{
    PasteOptions o;
    o.celsius = tempUnit_->currentIndex() == 1;
    o.windUnit = kWindUnits[std::max(0, windUnit_->currentIndex())].unit;
    o.humidityIsDewPoint = humidityKind_->currentIndex() == 1;
    o.windHeightM = QString::fromLatin1(kWindHeights[std::max(0, windHeight_->currentIndex())].metres).toDouble();
    const std::string text = ui::toStd(rows_->toPlainText());
    source_ = Source::Rows;
    rowreading::PastedRows pasted = rowreading::readPastedRows(text, o);
    sourceRows_ = std::move(pasted.rows);
    sourceText_ = QStringLiteral("Hours: the rows above, in %1 and %2.")
                      .arg(tempUnit_->currentText(), windUnit_->currentText());
    sourceNotes_.clear();
    // How the rows were read: which sky words were taken as which item.
    for (const std::string &n : pasted.notes)
        sourceNotes_ << ui::toQString(n);
    if (sourceRows_.empty())
        showMessage(this, QStringLiteral("Please type or paste the hours: one line each, with the time, the air "
                                         "temperature, the humidity or dew point, the wind and the sky."));
    showPlan();
}

bool DayPlanScreen::openFile(const QString &path)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(this, QStringLiteral("Sunwarden could not open \"%1\": %2").arg(name, file.errorString()));
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        showMessage(this, QStringLiteral("\"%1\" is too large for a forecast (more than 8 MB).").arg(name));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) || bytes.trimmed().startsWith('{')) {
        // Open-Meteo's answers hold "hourly"; the US service's gridpoints, "properties".
        const bool worldwide = QJsonDocument::fromJson(bytes).object().contains(QLatin1String("hourly"));
        return useForecast(bytes, worldwide ? ForecastSource::OpenMeteo : ForecastSource::UsWeatherService,
                           QStringLiteral("Hours: the saved forecast \"%1\".").arg(name),
                           QFileInfo(path).lastModified().toUTC(), false);
    }

    const CsvForecast csv = parseForecastCsv(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!csv.error.empty()) {
        showMessage(this, QStringLiteral("\"%1\" cannot be read. %2").arg(name, ui::toQString(csv.error)));
        return false;
    }
    source_ = Source::File;
    sourceRows_ = csv.rows;
    sourceText_ = QStringLiteral("Hours: the file \"%1\".").arg(name);
    sourceNotes_.clear();
    for (const std::string &n : csv.notes)
        sourceNotes_ << ui::toQString(n);
    showPlan();
    return true;
}

void DayPlanScreen::openFileDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open a Forecast"), QString(),
                                                      QStringLiteral("Forecasts (*.csv *.json *.txt);;All files (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void DayPlanScreen::offerSources()
{
    const auto lat = strictParse(ui::toStd(numberText(latitude_)));
    const auto lon = strictParse(ui::toStd(numberText(longitude_)));
    const bool us = placeCountry_.isEmpty() ? lat && lon && usServiceCovers(*lat, *lon)
                                            : usServiceCovers(0, 0, placeCountry_);
    if (auto *items = qobject_cast<QStandardItemModel *>(sourceList_->model()))
        if (QStandardItem *item = items->item(0))
            item->setEnabled(us);
    // The US service is the default in the US; elsewhere there is only the worldwide one.
    if (!us)
        sourceList_->setCurrentIndex(int(ForecastSource::OpenMeteo));
    else if (!offeredUs_)
        sourceList_->setCurrentIndex(int(ForecastSource::UsWeatherService));
    offeredUs_ = us;
}

void DayPlanScreen::fetchForecast()
{
    const auto lat = strictParse(ui::toStd(numberText(latitude_)));
    const auto lon = strictParse(ui::toStd(numberText(longitude_)));
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180) {
        showMessage(this, QStringLiteral("Please Enter Latitude and Longitude (decimal degrees, south and west "
                                         "negative), or find the place in the Field WBGT window."));
        return;
    }
    offerSources();
    fetch_->setEnabled(false);
    if (sourceList_->currentIndex() == int(ForecastSource::OpenMeteo)) {
        OpenMeteoRequest request;
        request.latitude = *lat;
        request.longitude = *lon;
        const QDate d = date_->date();
        request.date = CivilDate{d.year(), d.month(), d.day()};
        openMeteo_->fetch(request);
    } else {
        client_->fetch(*lat, *lon);
    }
}

void DayPlanScreen::fetchFailed(const QString &message)
{
    // The plan shown stays: the last good forecast is not dropped for a failed fetch.
    progress_->hide();
    fetch_->setEnabled(true);
    sourceLabel_->setText(sourceText_);
    showMessage(this, message);
}

void DayPlanScreen::forecastFetched(const QByteArray &json, const QString &timeZone, const QString &place)
{
    progress_->hide();
    fetch_->setEnabled(true);
    const QString zoneBefore = timeZone_->currentText(), placeBefore = place_->text();
    if (const int i = timeZone_->findText(timeZone); !timeZone.isEmpty() && i >= 0) {
        const QSignalBlocker quiet(timeZone_);
        timeZone_->setCurrentIndex(i);
    }
    if (!place.isEmpty())
        place_->setText(place);
    const QDateTime fetched = QDateTime::currentDateTimeUtc();
    const QString description = QStringLiteral("Hours: the US weather service's forecast for %1, fetched %2.")
                                    .arg(place.isEmpty() ? latitude_->text() + QStringLiteral(", ") + longitude_->text()
                                                         : place,
                                         fetched.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    if (!useForecast(json, ForecastSource::UsWeatherService, description, fetched, false)) {
        const QSignalBlocker quiet(timeZone_);
        timeZone_->setCurrentText(zoneBefore);
        place_->setText(placeBefore);
        return;
    }
    keepForecast(json, ForecastSource::UsWeatherService, fetched);
}

void DayPlanScreen::openMeteoFetched(const QByteArray &json)
{
    progress_->hide();
    fetch_->setEnabled(true);
    const QDateTime fetched = QDateTime::currentDateTimeUtc();
    const QString where = place_->text().isEmpty() ? latitude_->text() + QStringLiteral(", ") + longitude_->text()
                                                   : place_->text();
    const QString description =
        QStringLiteral("Hours: Open-Meteo's forecast for %1, fetched %2.")
            .arg(where, fetched.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    if (useForecast(json, ForecastSource::OpenMeteo, description, fetched, false))
        keepForecast(json, ForecastSource::OpenMeteo, fetched);
}

void DayPlanScreen::keepForecast(const QByteArray &json, ForecastSource source, const QDateTime &fetchedUtc)
{
    // Kept for the next time the window opens, online or not, with what it is.
    const QJsonObject kept{
        {QStringLiteral("source"), source == ForecastSource::OpenMeteo ? QStringLiteral("open-meteo")
                                                                       : QStringLiteral("nws")},
        {QStringLiteral("fetched"), fetchedUtc.toString(Qt::ISODate)},
        {QStringLiteral("latitude"), latitude_->text()},
        {QStringLiteral("longitude"), longitude_->text()},
        {QStringLiteral("place"), place_->text()},
        {QStringLiteral("timeZone"), timeZone_->currentText()},
        {QStringLiteral("answer"), QJsonDocument::fromJson(json).object()},
    };
    const QString path = forecastCachePath(latitude_->text(), longitude_->text());
    QDir().mkpath(forecastCacheFolder());
    QSaveFile cache(path);
    const QByteArray bytes = QJsonDocument(kept).toJson(QJsonDocument::Compact);
    if (cache.open(QIODevice::WriteOnly) && cache.write(bytes) == bytes.size() && cache.commit())
        QSettings().setValue(QStringLiteral("DayPlan/lastForecast"), QFileInfo(path).fileName());
}

bool DayPlanScreen::useForecast(const QByteArray &json, ForecastSource source, const QString &description,
                                const QDateTime &fetchedUtc, bool quiet)
{
    std::vector<HourReadings> hours;
    QStringList notes;
    QDateTime updated;
    QString zone;
    if (source == ForecastSource::OpenMeteo) {
        const OpenMeteoForecast f = parseOpenMeteoForecast(json);
        if (!f.error.isEmpty()) {
            if (!quiet)
                showMessage(this, f.error);
            return false;
        }
        hours = f.hours;
        notes = f.notes;
        zone = f.timeZone;
    } else {
        const ServiceForecast f = parseGridpointForecast(json);
        if (!f.error.isEmpty()) {
            if (!quiet)
                showMessage(this, f.error);
            return false;
        }
        hours = f.hours;
        notes = f.notes;
        updated = f.updated;
    }
    // The hours are placed in the answer's own zone, with its real rules.
    if (!zone.isEmpty()) {
        if (const int i = timeZone_->findText(zone); i >= 0) {
            const QSignalBlocker still(timeZone_);
            timeZone_->setCurrentIndex(i);
        } else {
            notes.prepend(QStringLiteral("The forecast's time zone %1 is not known here: pick the place's zone in "
                                         "the list.").arg(zone));
        }
    }
    source_ = Source::Forecast;
    shownSource_ = source;
    sourceRows_ = std::move(hours);
    sourceText_ = description;
    if (updated.isValid())
        sourceText_ += QStringLiteral(" Updated by the service %1 UTC.")
                           .arg(updated.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    sourceNotes_ = notes;
    // An old forecast misleads: say how old it is, first. Its age is from the
    // service's update where it gives one, else from when it was fetched.
    staleNote_.clear();
    const QDateTime made = updated.isValid() ? updated : fetchedUtc;
    if (made.isValid()) {
        const qint64 hoursOld = made.secsTo(QDateTime::currentDateTimeUtc()) / 3600;
        if (hoursOld >= kStaleForecastHours)
            staleNote_ = QStringLiteral("This forecast is %1 old: get a fresh one before you decide.")
                             .arg(hoursOld >= 48 ? QStringLiteral("%1 days").arg(hoursOld / 24)
                                                 : QStringLiteral("%1 hours").arg(hoursOld));
    }
    showPlan();
    return true;
}

bool DayPlanScreen::loadCachedForecast(const QString &path)
{
    QFile cache(path);
    if (!cache.open(QIODevice::ReadOnly) || cache.size() > kMaxFileBytes)
        return false;
    const QJsonObject kept = QJsonDocument::fromJson(cache.readAll()).object();
    const QJsonObject answer = kept.value(QLatin1String("answer")).toObject();
    if (answer.isEmpty())
        return false;
    const ForecastSource source = kept.value(QLatin1String("source")).toString() == QLatin1String("open-meteo")
                                      ? ForecastSource::OpenMeteo
                                      : ForecastSource::UsWeatherService;
    const QDateTime fetched = QDateTime::fromString(kept.value(QLatin1String("fetched")).toString(), Qt::ISODate);
    // The forecast is for its own place, whatever the field window last had.
    const QString zone = kept.value(QLatin1String("timeZone")).toString();
    if (const int i = timeZone_->findText(zone); !zone.isEmpty() && i >= 0) {
        const QSignalBlocker still(timeZone_);
        timeZone_->setCurrentIndex(i);
    }
    const QString place = kept.value(QLatin1String("place")).toString();
    if (!place.isEmpty())
        place_->setText(place);
    const QString lat = kept.value(QLatin1String("latitude")).toString();
    const QString lon = kept.value(QLatin1String("longitude")).toString();
    if (!lat.isEmpty() && !lon.isEmpty()) {
        latitude_->setText(lat.left(latitude_->maxLength()));
        longitude_->setText(lon.left(longitude_->maxLength()));
    }
    const QString where = place.isEmpty() ? lat + QStringLiteral(", ") + lon : place;
    const QString when = fetched.isValid() ? fetched.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                           : QStringLiteral("earlier");
    const QString description =
        source == ForecastSource::OpenMeteo
            ? QStringLiteral("Hours: Open-Meteo's forecast for %1, fetched %2 (kept).").arg(where, when)
            : QStringLiteral("Hours: the US weather service's forecast for %1, fetched %2 (kept).").arg(where, when);
    return useForecast(QJsonDocument(answer).toJson(QJsonDocument::Compact), source, description, fetched, true);
}

void DayPlanScreen::loadLastForecast()
{
    // Earlier versions kept one forecast, the US service's, as
    // last-forecast.json (in the data folder, then in the cache folder) with
    // its place in the settings: it becomes that place's kept forecast.
    QSettings s;
    s.beginGroup(QStringLiteral("DayPlan"));
    for (const QString &earlier :
         {QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/last-forecast.json"),
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/last-forecast.json")}) {
        QFile old(earlier);
        if (!old.exists())
            continue;
        const QString lat = s.value(QStringLiteral("forecastLatitude")).toString();
        const QString lon = s.value(QStringLiteral("forecastLongitude")).toString();
        if (!lat.isEmpty() && !lon.isEmpty() && old.size() <= kMaxFileBytes && old.open(QIODevice::ReadOnly)) {
            const QJsonObject kept{
                {QStringLiteral("source"), QStringLiteral("nws")},
                {QStringLiteral("fetched"), QFileInfo(earlier).lastModified().toUTC().toString(Qt::ISODate)},
                {QStringLiteral("latitude"), lat},
                {QStringLiteral("longitude"), lon},
                {QStringLiteral("place"), s.value(QStringLiteral("forecastPlace")).toString()},
                {QStringLiteral("timeZone"), s.value(QStringLiteral("forecastTimeZone")).toString()},
                {QStringLiteral("answer"), QJsonDocument::fromJson(old.readAll()).object()},
            };
            old.close();
            const QString path = forecastCachePath(lat, lon);
            QDir().mkpath(forecastCacheFolder());
            QSaveFile to(path);
            if (!QFile::exists(path) && to.open(QIODevice::WriteOnly)) {
                to.write(QJsonDocument(kept).toJson(QJsonDocument::Compact));
                if (to.commit() && !s.contains(QStringLiteral("lastForecast")))
                    s.setValue(QStringLiteral("lastForecast"), QFileInfo(path).fileName());
            }
        }
        QFile::remove(earlier);  // a forecast can be fetched again; a stale copy must not linger
    }
    const QString last = s.value(QStringLiteral("lastForecast")).toString();
    if (!last.isEmpty() && !last.contains(QLatin1Char('/')))
        loadCachedForecast(forecastCacheFolder() + QLatin1Char('/') + last);
}

void DayPlanScreen::replan()
{
    if (source_ == Source::Rows)
        planFromRows();
    else
        showPlan();
}

void DayPlanScreen::showPlan()
{
    const PlanSettings s = settings();
    QStringList notes = sourceNotes_;
    std::vector<HourReadings> rows = sourceRows_;
    if (source_ == Source::Forecast) {
        // The plan's day only, and the hours of it the forecast lacks.
        ForecastDay day = forecastDay(rows, s);
        const auto dateText = [](CivilDate d) { return QDate(d.year, d.month, d.day).toString(Qt::ISODate); };
        if (day.rows.empty() && !rows.empty())
            notes.prepend(QStringLiteral("The forecast has no hours on %1: it runs from %2 to %3. Pick a date in "
                                         "that range.")
                              .arg(date_->date().toString(Qt::ISODate), dateText(day.first), dateText(day.last)));
        else if (!day.missingHours.empty())
            notes.prepend(QStringLiteral("The forecast has no hours for %1 (passed, or beyond it).")
                              .arg(ui::toQString(day.missingHours)));
        rows = std::move(day.rows);
        // Once: the sunshine is the forecast's own where it gives it.
        if (std::any_of(rows.begin(), rows.end(),
                        [](const HourReadings &r) { return r.solarWm2 && r.solarMeanMinutes > 0; }))
            notes << QStringLiteral("Sunshine: solar radiation from the forecast (each hour's mean over the hour "
                                    "before it, the sun taken at the middle of that hour); the sky only where it "
                                    "has none.");
    } else {
        // One day at a time, as a forecast is: a file may hold a season.
        PlanDayRows day = planDayRows(rows, s);
        const auto dateText = [](CivilDate d) { return QDate(d.year, d.month, d.day).toString(Qt::ISODate); };
        if (day.pastMidnight > 0)
            notes.prepend(QStringLiteral("%1 row(s) from line %2 on are left out: the time goes back there from %3 "
                                         "to %4, so they are the next day, and the plan is for one day (%5). To plan "
                                         "the next day, paste those rows alone.")
                              .arg(day.pastMidnight)
                              .arg(day.pastMidnightLine)
                              .arg(ui::toQString(day.pastMidnightFrom), ui::toQString(day.pastMidnightTo),
                                   date_->date().toString(Qt::ISODate)));
        if (day.otherDates > 0) {
            const QString dates = day.first == day.last ? dateText(day.first)
                                                        : QStringLiteral("%1 to %2").arg(dateText(day.first),
                                                                                         dateText(day.last));
            notes.prepend(day.rows.empty()
                              ? QStringLiteral("There are no hours on %1: the hours are on %2. Pick a date there.")
                                    .arg(date_->date().toString(Qt::ISODate), dates)
                              : QStringLiteral("%1 more hour(s) on %2 are not shown: pick a date to plan them.")
                                    .arg(day.otherDates)
                                    .arg(dates));
        }
        rows = std::move(day.rows);
    }
    plan_ = makeDayPlan(rows, s);
    // Under a heat policy: its bands in the summary, its rules as the actions.
    const HeatPolicy *policy = PolicyChoice::instance().policy();
    // A national page's own rules (the wet bulb, hot air) still hold: the
    // summary names them and so does each hour's action.
    if (policy) {
        plan_.summary = summarizeAgainst(plan_.hours, policySummaryBands(*policy, s.celsius));
        ratePlanHours(*policy, plan_.hours, s.sport);
    }
    const Practice practice{s.date, practiceStart_->time().hour() * 60 + practiceStart_->time().minute(),
                            practiceLength_->currentData().toInt()};
    practiceText_ = source_ == Source::None
                        ? QString()
                        : ui::toQString(practiceLine(policy, plan_.hours, practice, s.sport, s.celsius));
    {
        const std::vector<const PlanHour *> in = practiceHours(plan_.hours, practice);
        std::vector<double> readings;
        for (const PlanHour *h : in)
            readings.push_back(h->wbgtSunF);
        QPalette pal = practice_->palette();
        if (policy && !readings.empty()) {
            const unsigned colour = policy->bands[size_t(governingBand(*policy, readings))].colour;
            pal.setColor(QPalette::Window, QColor::fromRgb(colour));
            pal.setColor(QPalette::WindowText, readableOn(colour));
        } else {
            pal.setColor(QPalette::Window, palette().color(QPalette::Window));
            pal.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        }
        practice_->setPalette(pal);
        const QString under = policy ? QStringLiteral(" under %1").arg(ui::toQString(policy->shortName)) : QString();
        practice_->setText(practiceText_.isEmpty()
                               ? QStringLiteral("The practice%1: get the forecast, open a file or paste rows to see "
                                                "what governs it.").arg(under)
                               : practiceText_);
    }
    if (plan_.badCount > 0)
        notes.prepend(QStringLiteral("%1 of %2 hours could not be rated: the reason is in the table, in red.")
                          .arg(plan_.badCount)
                          .arg(plan_.hours.size()));

    QStringList summary;
    for (const std::string &line : plan_.summary)
        summary << ui::toQString(line);
    summary_->setText(source_ == Source::None
                          ? QStringLiteral("Get a forecast, open a CSV file or paste rows to see the safe hours.")
                          : summary.join(QLatin1Char('\n')));
    if (source_ == Source::Forecast && !staleNote_.isEmpty())
        notes.prepend(staleNote_);
    // Every text of the answer before the layout is worked out, so it is
    // worked out once.
    sourceLabel_->setText(sourceText_);
    credit_->setVisible(source_ == Source::Forecast && shownSource_ == ForecastSource::OpenMeteo);
    notes_->setText(notes.join(QLatin1Char('\n')));
    // Every line of the answer in full: three bands, and a page's own stops.
    fitAnswerLines();
    // The new heights at once, not at the next event: in the scrolled body,
    // then in the window.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(practice_->parentWidget(), &request);
    if (layout())
        layout()->activate();

    // The table.
    const QString unit = tempUnit_->currentText();
    QStringList headers;
    for (const char *c : kColumns)
        headers << QString::fromUtf8(c);
    headers[ColAir] += QStringLiteral(" (%1)").arg(unit);
    headers[ColSun] += QStringLiteral(" (%1)").arg(unit);
    headers[ColShade] += QStringLiteral(" (%1)").arg(unit);
    const bool serviceColumn = anyServiceWbgt(plan_.hours);
    if (serviceColumn)
        headers.insert(ColShade + 1, QStringLiteral("%1 (%2)").arg(QLatin1String(kServiceColumn), unit));
    // The same heads as the last plan's (the usual case) are kept, and only
    // the hours replaced: setting the heads again has the table measure them
    // again.
    QStringList shownHeaders;
    for (int c = 0; c < model_->columnCount(); ++c)
        shownHeaders << model_->headerData(c, Qt::Horizontal).toString();
    if (shownHeaders == headers) {
        model_->removeRows(0, model_->rowCount());
    } else {
        model_->clear();
        model_->setColumnCount(int(headers.size()));
        model_->setHorizontalHeaderLabels(headers);
    }
    for (const PlanHour &h : plan_.hours) {
        QList<QStandardItem *> cells;
        // One date as a rule; should the hours ever span two, each says its date.
        const auto timeCell = [&](const PlanHour &hour) {
            return hour.timeKnown && !(hour.localDate == s.date)
                       ? ui::toStd(QDate(hour.localDate.year, hour.localDate.month, hour.localDate.day)
                                       .toString(QStringLiteral("MMM d "))) + hour.time
                       : hour.time;
        };
        const auto cell = [&cells](const std::string &text) {
            auto *item = new QStandardItem(ui::toQString(text));
            cells << item;
            return item;
        };
        cell(h.time.empty() ? "line " + std::to_string(h.line) : timeCell(h));
        cell(h.air);
        cell(h.humidity);
        cell(h.wind);
        cell(h.sky);
        cell(h.wbgtSun)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell(h.wbgtShade)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (serviceColumn) {
            QStandardItem *service = cell(h.disagrees ? h.serviceWbgt + " " + ui::toStd(QString(QChar(kDisagreeMark)))
                                                      : h.serviceWbgt);
            service->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (h.disagrees) {
                service->setBackground(kDisagreeCell);
                service->setToolTip(disagreeTip(h, unit));
                service->setAccessibleText(service->text() + QStringLiteral(": ") + disagreeTip(h, unit));
            }
        }
        QStandardItem *hazard = cell(h.hazard);
        QStandardItem *action = cell(h.rated ? h.action : h.error);
        if (h.rated) {
            const QColor colour = hazardColour(policy, h);
            hazard->setBackground(colour);
            hazard->setForeground(textOn(colour));
            action->setToolTip(ui::toQString(h.action));
        } else {
            for (QStandardItem *c : cells)
                if (c->background().style() == Qt::NoBrush)
                    c->setBackground(kBadRow);
            action->setForeground(ui::kDarkRed);
            action->setToolTip(ui::toQString(h.error));
        }
        model_->appendRow(cells);
    }
    table_->resizeColumnsToContents();
    // The table's rows laid out and its scroll bars shown or hidden now, not
    // at its first paint: Qt would otherwise lay the rows out while painting,
    // show a scroll bar after that and paint the whole table a second time.
    table_->doItemsLayout();
    QCoreApplication::sendPostedEvents(table_, QEvent::MetaCall);
    // A scroll bar just shown asks to be painted by an event of its own:
    // taken now, it is painted with the rest.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);

    // The picture.
    PlotData picture;
    picture.celsius = s.celsius;
    if (policy)
        for (size_t i = 1; i < policy->bands.size(); ++i)
            picture.bands.push_back({policy->bands[i].lowerF, QColor::fromRgb(policy->bands[i].colour)});
    const std::int64_t planDay = daysFromCivil(s.date);
    for (const PlanHour &h : plan_.hours)
        if (h.rated)
            picture.points.push_back({double(daysFromCivil(h.localDate) - planDay) * 24 + h.localMinutes / 60.0,
                                      h.wbgtSunF, h.wbgtShadeF, h.serviceWbgtF});
    std::stable_sort(picture.points.begin(), picture.points.end(),
                     [](const PlotPoint &a, const PlotPoint &b) { return a.hour < b.hour; });
    const QTimeZone zone = zoneNamed(timeZone_->currentText());
    if (zone.isValid()) {
        const QDateTime now = QDateTime::currentDateTime().toTimeZone(zone);
        if (now.date() == date_->date())
            picture.nowHour = now.time().msecsSinceStartOfDay() / 3600000.0;
    }
    plot_->setData(std::move(picture));
    emit planChanged();
}

void DayPlanScreen::fitAnswerLines()
{
    // Wrapped lines in full at the width they have now: the practice's line,
    // and the summary (at least three lines, as many as it has, and one more
    // than it wraps to).
    const auto wrappedHeight = [](const QLabel *label, int lines) {
        const int width = std::max(label->width(), 300) - 2 * label->margin();
        const QFontMetrics fm(label->font());
        const QRect box = fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, label->text());
        return std::max(box.height(), fm.lineSpacing() * lines) + 2 * label->margin() + fm.lineSpacing() / 2;
    };
    practice_->setMinimumHeight(wrappedHeight(practice_, 1));
    summary_->setMinimumHeight(wrappedHeight(summary_, int(std::max<size_t>(3, plan_.summary.size()))));
}

void DayPlanScreen::resizeEvent(QResizeEvent *event)
{
    ScreenBase::resizeEvent(event);
    fitAnswerLines();
}

void DayPlanScreen::showEvent(QShowEvent *event)
{
    ScreenBase::showEvent(event);
    // While the coach fills the window in: the glyphs of the plan's faces
    // drawn off screen, so that the first plan does not draw them one by one
    // as it paints.
    drawGlyphsSoon(this, [this] {
        return QList<QFont>{font(), table_->font(), plot_->font(), summary_->font(), practice_->font()};
    });
}

bool DayPlanScreen::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == practice_ || watched == summary_) && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent *>(event)->oldSize().width() != static_cast<QResizeEvent *>(event)->size().width())
        fitAnswerLines();
    return ScreenBase::eventFilter(watched, event);
}

QList<ShownFigure> DayPlanScreen::shownFigures() const
{
    using K = ShownFigure::Kind;
    QList<ShownFigure> figures = describeFigures(this, {{K::Sport, sport_}, {K::Reading, date_},
                                                        {K::Reading, timeZone_}});
    figures << ShownFigure{K::Reading, QStringLiteral("Place"),
                           place_->text().isEmpty() ? latitude_->text() + QStringLiteral(", ") + longitude_->text()
                                                    : place_->text()};
    if (!practiceText_.isEmpty())
        figures << ShownFigure{K::Result, QStringLiteral("Practice"), practiceText_};
    for (const std::string &line : plan_.summary)
        figures << ShownFigure{K::Result, QStringLiteral("Summary"), ui::toQString(line)};
    const HeatPolicy *policy = PolicyChoice::instance().policy();
    figures << ShownFigure{K::Policy, QStringLiteral("Heat policy"),
                           QStringLiteral("Heat policy: %1").arg(ui::toQString(policy ? policy->item : kNationalPolicyItem))};
    return figures;
}

void DayPlanScreen::print()
{
    if (plan_.hours.empty()) {
        showMessage(this, QStringLiteral("There is no plan to print yet: get a forecast, open a file or paste rows."));
        return;
    }
    PrintJob job;
    job.documentName = windowTitle();
    job.orientation = QPageLayout::Landscape;
    job.draw = [this](QPagedPaintDevice &printer) { printPlan(printer); };
    printThroughDialog(job, this);
}

void DayPlanScreen::printPlan(QPagedPaintDevice &printer) const
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // A printer's logical resolution is its resolution.
    const QRect paintRect = printer.pageLayout().paintRectPixels(printer.logicalDpiY());
    const QRectF page = paintRect.translated(-paintRect.topLeft());
    QFont body = ui::sans(9, false);
    QFont bold = ui::sans(9, true);
    QFont title = ui::sans(14, true);
    painter.setFont(title);
    double y = 0;
    const auto line = [&](const QString &text, const QFont &font) {
        painter.setFont(font);
        const QFontMetricsF fm(font, &printer);
        const QRectF box = fm.boundingRect(QRectF(0, y, page.width(), page.height()), Qt::TextWordWrap, text);
        painter.drawText(QRectF(0, y, page.width(), box.height()), Qt::TextWordWrap, text);
        y += box.height();
    };
    const QString where = place_->text().isEmpty() ? latitude_->text() + QStringLiteral(", ") + longitude_->text()
                                                   : place_->text();
    line(QStringLiteral("When Is It Safe Today: %1, %2 (%3), %4")
             .arg(where, date_->date().toString(QStringLiteral("dddd d MMMM yyyy")), timeZone_->currentText(),
                  sport_->currentText()),
         title);
    const HeatPolicy *policy = PolicyChoice::instance().policy();
    line(QStringLiteral("Heat policy: %1").arg(ui::toQString(policy ? policy->item : kNationalPolicyItem)), body);
    if (!practiceText_.isEmpty())
        line(practiceText_, bold);
    for (const std::string &s : plan_.summary)
        line(ui::toQString(s), bold);
    y += QFontMetricsF(body, &printer).height() * 0.4;

    // The picture on the left, the table on the right; each row as tall as
    // its longest cell wrapped, so that every action is printed in full.
    const QFontMetricsF fm(body, &printer);
    const double footer = fm.height() * 4.5;
    const double plotWidth = page.width() * 0.35;
    painter.setFont(body);
    paintDayPlot(painter, QRectF(0, y, plotWidth, std::min(plotWidth * 0.9, page.bottom() - footer - y)),
                 plot_->data());

    const double tableLeft = plotWidth + fm.height();
    const double tableWidth = page.width() - tableLeft;
    // Columns: time, air, humidity, wind, sky, sun, shade, the service's WBGT
    // where the forecast gives it, hazard, action.
    const bool serviceColumn = anyServiceWbgt(plan_.hours);
    std::vector<double> share = {0.07, 0.05, 0.075, 0.11, 0.10, 0.055, 0.06, 0.11, 0.37};
    const QString unit = tempUnit_->currentText();
    QStringList heads = {QStringLiteral("Time"),        QStringLiteral("Air %1").arg(unit),
                         QStringLiteral("Humidity"),    QStringLiteral("Wind"),
                         QStringLiteral("Sky"),         QStringLiteral("Sun %1").arg(unit),
                         QStringLiteral("Shade %1").arg(unit), QStringLiteral("Hazard"),
                         QStringLiteral("Action")};
    const int hazardColumn = serviceColumn ? ColHazard + 1 : ColHazard;
    if (serviceColumn) {
        share.insert(share.begin() + ColShade + 1, 0.07);
        share.back() -= 0.07;
        heads.insert(ColShade + 1, QStringLiteral("Weather service %1").arg(unit));
    }
    std::vector<QStringList> rowsText;
    std::vector<QColor> rowColours;
    for (const PlanHour &h : plan_.hours) {
        const QDate day(h.localDate.year, h.localDate.month, h.localDate.day);
        const QString when = h.timeKnown && day != date_->date()
                                 ? day.toString(QStringLiteral("MMM d ")) + ui::toQString(h.time)
                                 : ui::toQString(h.time);
        QStringList cells = {when, ui::toQString(h.air), ui::toQString(h.humidity), ui::toQString(h.wind),
                             ui::toQString(h.sky), ui::toQString(h.wbgtSun), ui::toQString(h.wbgtShade),
                             ui::toQString(h.hazard), ui::toQString(h.rated ? h.action : h.error)};
        if (serviceColumn)
            cells.insert(ColShade + 1, ui::toQString(h.serviceWbgt) +
                                           (h.disagrees ? QStringLiteral(" (differs)") : QString()));
        rowsText.push_back(cells);
        rowColours.push_back(h.rated ? hazardColour(policy, h) : QColor());
    }

    // Readable first: the table's type is 8 pt, or down to 7 pt to keep a
    // day on one page; a longer table goes on to further pages.
    QFont tableFont = ui::sans(8, false);
    const auto heightOf = [&](const QStringList &cells, const QFont &font) {
        const QFontMetricsF m(font, &printer);
        const double pad = m.height() * 0.15;
        double tallest = m.lineSpacing();
        for (int c = 0; c < cells.size(); ++c) {
            const QRectF box = m.boundingRect(QRectF(0, 0, tableWidth * share[size_t(c)] - 2 * pad, 1e6),
                                              Qt::AlignLeft | Qt::TextWordWrap, cells[c]);
            tallest = std::max(tallest, box.height());
        }
        return std::max(tallest + m.lineSpacing() * 0.5, m.lineSpacing() * 1.6);
    };
    const auto tableHeight = [&](const QFont &font) {
        QFont boldFont = font;
        boldFont.setBold(true);
        double total = heightOf(heads, boldFont);
        for (const QStringList &cells : rowsText)
            total += heightOf(cells, font);
        return total;
    };
    const double room = page.bottom() - footer - y;
    while (tableHeight(tableFont) > room && tableFont.pointSizeF() > 7)
        tableFont.setPointSizeF(tableFont.pointSizeF() - 0.5);
    const QFontMetricsF tfm(tableFont, &printer);
    QFont headFont = tableFont;
    headFont.setBold(true);
    const double headHeight = heightOf(heads, headFont);
    std::vector<double> rowHeights;
    for (const QStringList &cells : rowsText)
        rowHeights.push_back(heightOf(cells, tableFont));

    const auto drawRow = [&](const QStringList &cells, double top, double rowHeight, const QColor &hazardColour,
                             bool header) {
        double x = tableLeft;
        painter.setFont(header ? headFont : tableFont);
        for (int c = 0; c < cells.size(); ++c) {
            const double w = tableWidth * share[size_t(c)];
            const QRectF box(x, top, w, rowHeight);
            const bool hazardCell = c == hazardColumn && hazardColour.isValid();
            if (hazardCell)
                painter.fillRect(box, hazardColour);
            painter.setPen(hazardCell ? textOn(hazardColour) : QColor(Qt::black));
            painter.save();
            painter.setClipRect(box);
            painter.drawText(box.adjusted(tfm.height() * 0.15, 0, -tfm.height() * 0.15, 0),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, cells[c]);
            painter.restore();
            x += w;
        }
        painter.setPen(QColor(0xB0, 0xB0, 0xB0));
        painter.drawLine(QPointF(tableLeft, top + rowHeight), QPointF(tableLeft + tableWidth, top + rowHeight));
        painter.setPen(Qt::black);
    };
    QString foot = sourceText_ + QLatin1Char(' ');
    if (source_ == Source::Forecast && shownSource_ == ForecastSource::OpenMeteo)
        foot += QStringLiteral("%1 (%2), licence %3 (%4); the WBGT and the advice are Sunwarden's own. ")
                    .arg(QLatin1String(kOpenMeteoCredit), QLatin1String(kOpenMeteoLink),
                         QLatin1String(kOpenMeteoLicence), QLatin1String(kOpenMeteoLicenceLink));
    foot += sourcesLine() + QStringLiteral(" Printed %1 by Sunwarden.")
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    // The same walk as below, to number the pages.
    const double tableBottom = page.bottom() - footer;
    const double continuedTop = fm.height() * 2 + headHeight;
    int pages = 1;
    double t = y + headHeight;
    for (double rowHeight : rowHeights) {
        if (t + rowHeight > tableBottom) {
            ++pages;
            t = continuedTop;
        }
        t += rowHeight;
    }
    int pageNumber = 1;
    const auto finishPage = [&] {
        painter.setFont(body);
        painter.setPen(Qt::black);
        const QString text = pages > 1 ? foot + QStringLiteral(" Page %1 of %2.").arg(pageNumber).arg(pages) : foot;
        painter.drawText(QRectF(0, page.bottom() - footer, page.width(), footer), Qt::TextWordWrap | Qt::AlignBottom,
                         text);
    };
    double ty = y;
    drawRow(heads, ty, headHeight, QColor(), true);
    ty += headHeight;
    for (size_t r = 0; r < rowsText.size(); ++r) {
        if (ty + rowHeights[r] > tableBottom) {
            // The table goes on over the page, under its heads again.
            finishPage();
            printer.newPage();
            ++pageNumber;
            ty = 0;
            painter.setFont(bold);
            painter.drawText(QRectF(tableLeft, ty, tableWidth, fm.height() * 2), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("When Is It Safe Today, %1 (continued)")
                                 .arg(date_->date().toString(QStringLiteral("d MMMM yyyy"))));
            ty += fm.height() * 2;
            drawRow(heads, ty, headHeight, QColor(), true);
            ty += headHeight;
        }
        drawRow(rowsText[r], ty, rowHeights[r], rowColours[r], false);
        ty += rowHeights[r];
    }
    finishPage();
    painter.end();
}

void DayPlanScreen::back()
{
    auto &registry = ScreenRegistry::instance();
    registry.show(returnTo_);
    closeByProgram();
}

}  // namespace sunwarden
