/*
 * Builds a window that turns a place, a local date and time, and weather readings into a field
 * WBGT, its hazard level and the guidance documents that go with it. A place comes from a
 * PlaceSearch by name (findPlace, then placesFound, then placePicked or placeListClosed) or from
 * typed coordinates. Either way, fillFromForecast and forecastArrived can fill the zone and
 * readings from Open-Meteo. calculate reads every field as text, turns the local clock time into
 * UTC through momentsShowing, runs calculateField on a FieldFields and writes the FieldCalc into
 * the result fields, notices, policy strip and guidance pane. Per-field state lives in dynamic
 * widget properties ("caption", "fromForecast", "typedToolTip", "deciding", "refused"), and
 * placeName_, placeCountry_ and placeQuery_ hold the place state shared by the place methods.
 */
#include "screens/field/fieldwbgtscreen.h"

#include "documents/richtextpane.h"
#include "models/classic/corrections.h"
#include "models/core/documentnames.h"
#include "models/field/fieldcalculation.h"
#include "models/core/hazard.h"
#include "screens/policy/policystrip.h"
#include "screens/shell/choosesport.h"
#include "screens/dayplan/dayplanscreen.h"
#include "screens/field/datetimetyping.h"
#include "screens/field/fieldcontrols.h"
#include "screens/field/numberfield.h"
#include "services/forecast/openmeteoclient.h"
#include "services/places/gazetteer.h"
#include "screens/shell/messagebox.h"
#include "screens/shell/readmeviewer.h"
#include "screens/log/savetolog.h"
#include "screens/shell/screenregistry.h"
#include "screens/shell/showdocument.h"
#include "screens/shell/ui.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace sunwarden {

namespace {

using namespace fieldcontrols;

// The window's fields and lists are the program's own, placed by layouts;
// its number fields edit as any text field does (numberfield.h).
QLineEdit *inputField(QWidget *parent, const char *name, const QString &toolTip = {})
{
    // Every reading field is made by numberField. The tool tip given here is the one markFilled
    // saves as "typedToolTip" and unmarkFilled puts back.
    return numberField(parent, name, toolTip, 12);
}

QLineEdit *resultField(QWidget *parent, const char *name)
{
    // An empty rect is passed because the layouts below size and place the field. Result fields
    // take the window's own font.
    return ui::field(parent, name, QRect(), ui::FieldKind::Result, parent->font());
}

// The line edit's text as the calculation reads it: trimmed, a decimal comma read as the point.
std::string fieldText(const QLineEdit *f)
{
    // calculate passes these strings to FieldFields as they are. An empty field gives an empty
    // string, which calculate tests to tell whether a measured WBGT was typed.
    return ui::toStd(numberText(f));
}

// The place list: says when it closes, picked from or not.
class PlaceList : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called after every popup hide, whether an item was picked or the list was dismissed. The
    // constructor defers it with a zero-delay timer, so a pick handled by placePicked, which
    // clears placeQuery_, is seen before placeListClosed decides nothing was picked.
    std::function<void()> closed;
    void hidePopup() override
    {
        // The base class hides the popup first, so the callback runs with the list already gone.
        QComboBox::hidePopup();
        if (closed)
            closed();
    }
};

// A figure that decides stands out: bold, in its field and its caption.
void markDeciding(QWidget *field, bool deciding)
{
    // The caption is reached through the "caption" property the constructor sets. A field without
    // that property gives a null pointer there, which is skipped, so only the field itself
    // changes.
    for (QWidget *w : {field, static_cast<QWidget *>(field->property("caption").value<QObject *>())}) {
        if (!w)
            continue;
        QFont f = w->font();
        f.setBold(deciding);
        w->setFont(f);
    }
    // The flag is also kept on the field as a property, beside its bold font.
    field->setProperty("deciding", deciding);
}

// The tint of a field filled from the forecast, until typed over.
const QColor kFilledTint(0xE4, 0xF2, 0xD0);

// A line of the window in dark red, wrapped, plain text.
QLabel *redLine(QWidget *parent, const char *name)
{
    // Used for timeCheck_ and notice_. Plain text keeps zone names and notices from being read as
    // markup.
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, ui::kDarkRed);
    l->setPalette(pal);
    return l;
}

}  // namespace

// Creates every widget, wires the signals, lays the window out in three columns and only then
// restores settings. The order matters: restoreSettings checks saved indexes against list counts,
// so the lists must be filled before it runs.
FieldWbgtScreen::FieldWbgtScreen(QWidget *parent) : ScreenBase(Screen::FieldWbgt, parent)
{
    setWindowTitle(QStringLiteral("Field WBGT from Wind and Sun"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ui::sans(9.75, false));

    // Where and when.
    sport_ = sportList(this);
    date_ = dateEdit(this);
    // Starts at the current time; reset sets it to now again.
    time_ = new QTimeEdit(QTime::currentTime(), this);
    time_->setObjectName(QStringLiteral("tmeTime"));
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    typeDatesAndTimesInFull(time_);
    timeZone_ = timeZoneList(this);
    auto *placeList = new PlaceList(this);
    // placeListClosed is queued rather than called, so any activated signal from the same pick is
    // handled first.
    placeList->closed = [this] { QTimer::singleShot(0, this, &FieldWbgtScreen::placeListClosed); };
    place_ = placeList;
    place_->setObjectName(QStringLiteral("cboPlace"));
    place_->setEditable(true);
    // Without NoInsert, Enter in the editable list would add the typed text as an item. Here the
    // items are only the places a search found.
    place_->setInsertPolicy(QComboBox::NoInsert);
    // A typed name is searched for, never completed from the last list.
    place_->setCompleter(nullptr);
    // Without a gazetteer, Enter still reaches findPlace, which reports that there is no place
    // list.
    place_->lineEdit()->setPlaceholderText(gazetteerAvailable() ? QStringLiteral("Type a town, press Enter")
                                                                 : QStringLiteral("Type the coordinates below"));
    place_->setToolTip(QStringLiteral("Type the name of a town (\"Athens\", \"Athens, GA\", \"Rome, Italy\") and "
                                      "press Enter, then pick it from the list."));
    placeShown_ = new QLabel(this);
    placeShown_->setObjectName(QStringLiteral("lblPlaceShown"));
    placeShown_->setWordWrap(true);
    placeShown_->setTextFormat(Qt::PlainText);
    // Hidden until checkTimeExists finds a clock time the zone skipped.
    timeCheck_ = redLine(this, "lblTimeCheck");
    timeCheck_->hide();
    latitude_ = inputField(this, "txtLatitude", QStringLiteral("Decimal degrees, south negative"));
    longitude_ = inputField(this, "txtLongitude", QStringLiteral("Decimal degrees, west negative"));

    // The readings.
    airTemp_ = inputField(this, "txtAirTemp");
    tempUnit_ = tempUnitList(this);
    rh_ = inputField(this, "txtRH", QStringLiteral("Relative humidity, or the dew point below"));
    dewPoint_ = inputField(this, "txtDewPoint", QStringLiteral("Dew point, or the relative humidity above"));
    wind_ = inputField(this, "txtWind");
    windUnit_ = windUnitList(this);
    windHeight_ = windHeightList(this);
    sky_ = skyList(this);
    solar_ = inputField(this, "txtSolar", QStringLiteral("Measured solar radiation (W/m²); it wins over the sky item"));
    pressure_ = inputField(this, "txtPressure", QStringLiteral("Station pressure in hPa; 1013.25 when empty"));
    builtUp_ = new QCheckBox(QStringLiteral("Built-up area (town wind)"), this);
    builtUp_->setObjectName(QStringLiteral("chkBuiltUp"));
    fill_ = new QPushButton(QStringLiteral("Fill From Forecast"), this);
    fill_->setObjectName(QStringLiteral("cmdFillFromForecast"));
    fill_->setToolTip(QStringLiteral("The air, humidity, wind, solar radiation and pressure of the hour nearest the "
                                     "date and time, from Open-Meteo's forecast for the latitude and longitude"));
    fill_->setAutoDefault(true);
    filled_ = new QLabel(this);
    filled_->setObjectName(QStringLiteral("lblFilled"));
    filled_->setAccessibleName(QStringLiteral("Readings filled from the forecast"));
    filled_->setWordWrap(true);
    // Rich text because forecastArrived writes links to the service and its licence, which open in
    // the system browser.
    filled_->setTextFormat(Qt::RichText);
    filled_->setOpenExternalLinks(true);
    filled_->hide();
    // The raw bytes of a fetched forecast are ignored; only the parsed forecast is used.
    forecast_ = new OpenMeteoClient(this);
    connect(forecast_, &OpenMeteoClient::fetched, this,
            [this](const QByteArray &, const OpenMeteoForecast &f) { forecastArrived(f); });
    connect(forecast_, &OpenMeteoClient::failed, this, [this](const QString &message) {
        // fillFromForecast disabled the button for the request. Both the failure path and
        // forecastArrived enable it again.
        fill_->setEnabled(true);
        showMessage(this, message);
    });
    connect(fill_, &QPushButton::clicked, this, &FieldWbgtScreen::fillFromForecast);
    measured_ = inputField(this, "txtMeasuredWBGT",
                           QStringLiteral("A WBGT read from a heat-stress meter at the field: it decides the guidance"));

    // Typing in one humidity field empties the other.
    connect(rh_, &QLineEdit::textEdited, this, [this] {
        dewPoint_->clear();
        unmarkFilled(dewPoint_);
    });
    connect(dewPoint_, &QLineEdit::textEdited, this, [this] {
        rh_->clear();
        unmarkFilled(rh_);
    });
    // A figure typed over one from the forecast is the coach's own.
    for (QLineEdit *f : {airTemp_, rh_, dewPoint_, wind_, solar_, pressure_})
        connect(f, &QLineEdit::textEdited, this, [this, f] { unmarkFilled(f); });
    placeSearch_ = new PlaceSearch(this);
    connect(placeSearch_, &PlaceSearch::found, this, &FieldWbgtScreen::placesFound);
    // Enter in the place field searches. keyPressEvent leaves place_ out of its list, so this
    // Enter never also calculates.
    connect(place_->lineEdit(), &QLineEdit::returnPressed, this, [this] { findPlace(place_->currentText()); });
    // activated fires only for a user's pick. placesFound calls placePicked itself when it selects
    // a single match in code.
    connect(place_, &QComboBox::activated, this, &FieldWbgtScreen::placePicked);
    for (QLineEdit *f : {latitude_, longitude_})
        connect(f, &QLineEdit::textEdited, this, &FieldWbgtScreen::coordinatesTyped);
    // A change to any of the three rechecks whether the clock time exists in the zone.
    connect(date_, &QDateEdit::dateChanged, this, &FieldWbgtScreen::checkTimeExists);
    connect(time_, &QTimeEdit::timeChanged, this, &FieldWbgtScreen::checkTimeExists);
    connect(timeZone_, &QComboBox::currentIndexChanged, this, &FieldWbgtScreen::checkTimeExists);
    // Results shown in the old unit would mislead, so they are cleared before the captions are
    // relabelled with the new unit.
    connect(tempUnit_, &QComboBox::currentIndexChanged, this, [this] {
        clearResults();
        showTemperatureUnit();
    });

    // The results.
    wbgt_ = resultField(this, "txtWBGT");
    wbgtShade_ = resultField(this, "txtWBGTShade");
    wbgtStill_ = resultField(this, "txtWBGTStill");
    naturalWb_ = resultField(this, "txtNaturalWB");
    globe_ = resultField(this, "txtGlobe");
    psychroWb_ = resultField(this, "txtPsychroWB");
    sunElevation_ = resultField(this, "txtSunElevation");
    solarUsed_ = resultField(this, "txtSolarUsed");
    wind2m_ = resultField(this, "txtWind2m");
    airportEstimate_ = resultField(this, "txtAirportEstimate");
    hazard_ = resultField(this, "txtHazard");
    wetBulbLevel_ = resultField(this, "txtWetBulbLevel");
    // Every level shows whole.
    for (QLineEdit *f : {hazard_, wetBulbLevel_})
        f->setMinimumWidth(QFontMetrics(f->font()).horizontalAdvance(QStringLiteral("2 (Moderately High)")) + 16);
    notice_ = redLine(this, "lblNotice");
    decidedBy_ = new QLabel(this);
    decidedBy_->setObjectName(QStringLiteral("lblDecidedBy"));
    decidedBy_->setAccessibleName(QStringLiteral("What decided the hazard level"));
    decidedBy_->setWordWrap(true);
    decidedBy_->setTextFormat(Qt::PlainText);
    QFont decidedFont = decidedBy_->font();
    decidedFont.setBold(true);
    decidedBy_->setFont(decidedFont);
    // Room for the longest sentence, wrapped, whole.
    decidedBy_->setMinimumHeight(QFontMetrics(decidedFont).lineSpacing() * 4);
    decidedBy_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    guidelines_ = new RichTextPane(this);
    guidelines_->setObjectName(QStringLiteral("txtGuidelines"));
    guidelines_->setMinimumWidth(330);
    offerSaveToLog(this, guidelines_);

    auto *calc = new QPushButton(QStringLiteral("Calculate"), this);
    calc->setObjectName(QStringLiteral("cmdCalculate"));
    // Calculate is the window's default button; the others only answer Enter when they have focus.
    calc->setDefault(true);
    auto *resetButton = new QPushButton(QStringLiteral("Reset"), this);
    resetButton->setObjectName(QStringLiteral("cmdReset"));
    auto *readme = new QPushButton(QStringLiteral("Read Me"), this);
    readme->setObjectName(QStringLiteral("cmdReadMe"));
    auto *dayPlan = new QPushButton(QStringLiteral("When Is It Safe Today"), this);
    dayPlan->setObjectName(QStringLiteral("cmdDayPlan"));
    dayPlan->setToolTip(QStringLiteral("The WBGT hour by hour for this place, from a forecast"));
    auto *backButton = new QPushButton(QStringLiteral("Back to Directory"), this);
    backButton->setObjectName(QStringLiteral("cmdBack"));
    connect(calc, &QPushButton::clicked, this, &FieldWbgtScreen::calculate);
    connect(resetButton, &QPushButton::clicked, this, &FieldWbgtScreen::reset);
    connect(readme, &QPushButton::clicked, this, &FieldWbgtScreen::openReadme);
    connect(backButton, &QPushButton::clicked, this, &FieldWbgtScreen::back);
    connect(dayPlan, &QPushButton::clicked, this, &FieldWbgtScreen::openDayPlan);
    // Enter on a focused button presses it.
    for (QPushButton *b : {calc, resetButton, readme, dayPlan, backButton})
        b->setAutoDefault(true);

    // Layout: readings on the left, results in the middle, guidance on the right.
    auto *where = new QGroupBox(QStringLiteral("Where and when"), this);
    auto *whereGrid = new QGridLayout(where);
    int row = 0;
    // With a second widget, the caption takes column 0 and the two widgets columns 1 and 2;
    // otherwise the one widget spans both. The row counter is advanced either way.
    const auto addRow = [](QGridLayout *grid, int &r, QLabel *caption, QWidget *a, QWidget *b = nullptr) {
        grid->addWidget(caption, r, 0);
        if (b) {
            grid->addWidget(a, r, 1);
            grid->addWidget(b, r, 2);
        } else {
            grid->addWidget(a, r, 1, 1, 2);
        }
        ++r;
    };
    addRow(whereGrid, row, captionFor(where, "lblSport", QStringLiteral("Sport"), sport_), sport_);
    addRow(whereGrid, row, captionFor(where, "lblPlace", QStringLiteral("Place"), place_), place_);
    // The place status sits under the place field, in the widget columns, on its own row.
    whereGrid->addWidget(placeShown_, row++, 1, 1, 2);
    addRow(whereGrid, row, captionFor(where, "lblLatitude", QStringLiteral("Latitude, longitude *"), latitude_),
           latitude_, longitude_);
    addRow(whereGrid, row, captionFor(where, "lblDate", QStringLiteral("Date, time *"), date_), date_, time_);
    whereGrid->addWidget(timeCheck_, row++, 1, 1, 2);
    addRow(whereGrid, row, captionFor(where, "lblTimeZone", QStringLiteral("Time zone"), timeZone_), timeZone_);

    auto *readings = new QGroupBox(QStringLiteral("Readings"), this);
    auto *readGrid = new QGridLayout(readings);
    row = 0;
    readGrid->addWidget(fill_, row++, 0, 1, 3, Qt::AlignLeft);
    readGrid->addWidget(filled_, row++, 0, 1, 3);
    addRow(readGrid, row, captionFor(readings, "lblAirTemp", QStringLiteral("Air temperature *"), airTemp_),
           airTemp_, tempUnit_);
    addRow(readGrid, row, captionFor(readings, "lblRH", QStringLiteral("Relative humidity % *"), rh_), rh_);
    addRow(readGrid, row, captionFor(readings, "lblDewPoint", QStringLiteral("or dew point"), dewPoint_), dewPoint_);
    addRow(readGrid, row, captionFor(readings, "lblWind", QStringLiteral("Wind speed *"), wind_), wind_, windUnit_);
    addRow(readGrid, row, captionFor(readings, "lblWindHeight", QStringLiteral("Measured at"), windHeight_),
           windHeight_);
    addRow(readGrid, row, captionFor(readings, "lblSky", QStringLiteral("Sky *"), sky_), sky_);
    addRow(readGrid, row, captionFor(readings, "lblSolar", QStringLiteral("or solar W/m²"), solar_), solar_);
    addRow(readGrid, row, captionFor(readings, "lblPressure", QStringLiteral("Pressure hPa"), pressure_), pressure_);
    readGrid->addWidget(builtUp_, row++, 0, 1, 3);
    QLabel *measuredCaption = captionFor(readings, "lblMeasuredWBGT", QStringLiteral("WBGT measured on site"), measured_);
    addRow(readGrid, row, measuredCaption, measured_);
    auto *required = new QLabel(QStringLiteral("* Required Field (or a measured WBGT)"), readings);
    required->setObjectName(QStringLiteral("lblRequired"));
    readGrid->addWidget(required, row++, 0, 1, 3);

    auto *results = new QGroupBox(QStringLiteral("At the field"), this);
    auto *resGrid = new QGridLayout(results);
    row = 0;
    // The hazard level first, with what decided it; the wet bulb the wet-bulb
    // rule reads beside the rule's level; the figures that only compare
    // below, said so.
    const struct {
        const char *name, *caption, *note;
        QLineEdit *field;
        bool temperature;
    } resultRows[] = {
        {"lblHazard", "Hazard level", nullptr, hazard_, false},
        {"lblWBGT", "WBGT in sun", nullptr, wbgt_, true},
        {"lblWBGTShade", "WBGT in shade", nullptr, wbgtShade_, true},
        {"lblWBGTStill", "WBGT in still air", nullptr, wbgtStill_, true},
        {"lblWetBulbLevel", "Wet-bulb level", "the wet-bulb rule: the higher level counts", wetBulbLevel_, false},
        {"lblPsychroWB", "Psychrometric wet bulb", "the one the wet-bulb rule reads", psychroWb_, true},
        {"lblNaturalWB", "Natural wet bulb", "the wick in sun and wind, part of the WBGT; not the rule's",
         naturalWb_, true},
        {"lblGlobe", "Black globe", nullptr, globe_, true},
        {"lblSunElevation", "Sun's height (degrees)", nullptr, sunElevation_, false},
        {"lblSolarUsed", "Sunshine used (W/m²)", nullptr, solarUsed_, false},
        {"lblWind2m", "Wind at 2 m (m/s)", nullptr, wind2m_, false},
        {"lblAirportEstimate", "Airport estimate", "for comparison only: it takes no wind", airportEstimate_, true},
    };
    // For each row, the loop makes a caption label and stores it in the field's "caption"
    // property, for markDeciding and calculate's error message. It also records the field for
    // shownFigures. Temperature rows are labelled later by showTemperatureUnit. Other rows with a
    // note get it now as a second line.
    for (const auto &r : resultRows) {
        const QString caption = QString::fromUtf8(r.caption);
        const QString note = r.note ? QString::fromUtf8(r.note) : QString();
        QLabel *label = captionFor(results, r.name, caption, r.field);
        r.field->setProperty("caption", QVariant::fromValue<QObject *>(label));
        addRow(resGrid, row, label, r.field);
        if (r.field == hazard_)
            resGrid->addWidget(decidedBy_, row++, 0, 1, 3);
        shownResults_.push_back({r.field, label});
        if (r.temperature)
            temperatureCaptions_.push_back({label, caption, note});
        else if (!note.isEmpty())
            label->setText(caption + QLatin1Char('\n') + note);
        if (!note.isEmpty())
            r.field->setToolTip(note.left(1).toUpper() + note.mid(1) + QLatin1Char('.'));
    }
    measured_->setProperty("caption", QVariant::fromValue<QObject *>(measuredCaption));
    // clearResults leaves hazard_ out of its unmark list, so it stays bold.
    markDeciding(hazard_, true);  // the answer, always
    // The measured WBGT caption also carries the unit, with no note.
    temperatureCaptions_.push_back({measuredCaption, QStringLiteral("WBGT measured on site"), {}});
    // Runs once all temperature captions are collected, so each gets the current unit.
    showTemperatureUnit();
    resGrid->addWidget(notice_, row++, 0, 1, 3);
    policyStrip_ = new PolicyStrip(Screen::FieldWbgt, results);
    // Room for the longest band's rules, wrapped.
    policyStrip_->setMinimumHeight(QFontMetrics(policyStrip_->font()).lineSpacing() * 5 + 2 * policyStrip_->margin());
    resGrid->addWidget(policyStrip_, row++, 0, 1, 3);
    // Extra height goes below the results, not between rows.
    resGrid->setRowStretch(row, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(calc);
    buttons->addWidget(resetButton);
    buttons->addWidget(readme);
    buttons->addWidget(dayPlan);
    buttons->addStretch(1);
    buttons->addWidget(backButton);

    auto *left = new QVBoxLayout;
    left->addWidget(where);
    left->addWidget(readings);
    left->addStretch(1);
    auto *columns = new QHBoxLayout;
    // Width is shared 3:3:4 among readings, results and guidance.
    columns->addLayout(left, 3);
    columns->addWidget(results, 3);
    columns->addWidget(guidelines_, 4);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(columns, 1);
    outer->addLayout(buttons);

    setTabOrder(sport_, place_);
    ui::tabOrder({sport_, place_, latitude_, longitude_, date_, time_, timeZone_, fill_, airTemp_, tempUnit_, rh_, dewPoint_,
                  wind_, windUnit_, windHeight_, sky_, solar_, pressure_, builtUp_, measured_, calc, resetButton,
                  readme, dayPlan, backButton});

    // The selector's sport, when one was chosen there.
    if (auto *selector = qobject_cast<ChooseSportScreen *>(ScreenRegistry::instance().window(Screen::ChooseSport))) {
        const std::string_view chosen = selector->chosenSport();
        // An empty choice leaves the list's own current sport.
        if (!chosen.empty())
            sport_->setCurrentText(ui::toQString(chosen));
    }
    // The editors inside the date and time fields are what the keyboard reaches.
    // Controls that share a row with a captioned one are named for themselves.
    longitude_->setAccessibleName(QStringLiteral("Longitude"));
    place_->lineEdit()->setAccessibleName(QStringLiteral("Place"));
    time_->setAccessibleName(QStringLiteral("Time"));
    // The line edits inside the date and time editors take the outer editor's accessible name.
    for (QWidget *edit : {static_cast<QWidget *>(date_), static_cast<QWidget *>(time_)})
        for (QLineEdit *inner : edit->findChildren<QLineEdit *>())
            inner->setAccessibleName(edit->accessibleName());
    // Settings come after the layout and the chosen sport; the window then opens at a fixed size
    // with focus on the air temperature.
    restoreSettings();
    resize(1060, 600);
    airTemp_->setFocus();
}

// Returns true only when a search was started; the answer arrives later through found and
// placesFound. Blank text does nothing. Without a gazetteer, an empty result goes straight to
// placesFound, which shows the no-list message.
bool FieldWbgtScreen::findPlace(const QString &text)
{
    const QString query = text.trimmed();
    if (query.isEmpty())
        return false;
    if (!gazetteerAvailable()) {
        placesFound(query, {});
        return false;
    }
    placeSearch_->find(query, homeCountry());
    return true;
}

// The country of the place last picked biases the next search. Failing that, the system locale's
// territory is given as its ISO code, or nothing when the locale names none.
QString FieldWbgtScreen::homeCountry() const
{
    if (!placeCountry_.isEmpty())
        return placeCountry_;
    const QLocale::Territory here = QLocale::system().territory();
    return here == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(here);
}

void FieldWbgtScreen::placesFound(const QString &query, const std::vector<Place> &places)
{
    // Worked out before anything changes, because placeName_ still names the current coordinates,
    // for example "those of Rome, Italy".
    const QString before = placeName_.isEmpty() ? QStringLiteral("the coordinates typed")
                                                : QStringLiteral("those of %1").arg(placeName_);
    places_ = places;
    placeQuery_.clear();
    place_->clear();
    // No match leaves the coordinates, name and zone as they were; only the edit text and status
    // are put back.
    if (places_.empty()) {
        // Nothing changes: the place shown is the one of the coordinates.
        place_->setEditText(placeName_);
        showPlace();
        showMessage(this, gazetteerAvailable()
                              ? QStringLiteral("No place called \"%1\" was found, so the latitude and longitude stay "
                                               "%2. Try \"name, state\" or \"name, country\", or type the "
                                               "latitude and longitude.")
                                    .arg(query, before)
                              : QStringLiteral("This copy of Sunwarden has no list of places. Type the latitude and "
                                               "longitude instead."));
        return;
    }
    // The popup view is widened to the widest item plus 40 pixels so long labels show whole. The
    // combo box keeps its own width.
    int widest = 0;
    const QFontMetrics metrics(place_->view()->font());
    for (const Place &p : places_) {
        // Each item reads "label — N people", with the population grouped by the locale, for
        // example 1234567 as "1,234,567" in English.
        const QString item = QStringLiteral("%1 \u2014 %2 people")
                                 .arg(ui::toQString(placeLabel(p)), QLocale().toString(qlonglong(p.population)));
        place_->addItem(item);
        widest = std::max(widest, metrics.horizontalAdvance(item));
    }
    place_->view()->setMinimumWidth(widest + 40);
    // A single match is applied at once, with no list to pick from.
    if (places_.size() == 1) {
        place_->setCurrentIndex(0);
        placePicked(0);
        return;
    }
    // Several: none is applied until the user picks one.
    placeQuery_ = query;
    place_->setCurrentIndex(-1);
    place_->setEditText(query);
    showPlace(QStringLiteral("%1 places match \"%2\": pick one from the list. Until you do, the latitude and "
                             "longitude stay %3.")
                  .arg(places_.size())
                  .arg(query, before));
    // The popup opens only when the window is on screen.
    if (isVisible())
        place_->showPopup();
}

void FieldWbgtScreen::placePicked(int index)
{
    // Guards against an out-of-range index from activated.
    if (index < 0 || index >= int(places_.size()))
        return;
    const Place &p = places_[size_t(index)];
    placeQuery_.clear();
    // Four decimals, for example 41.9028. setText does not fire textEdited, so coordinatesTyped
    // does not drop the name set below.
    latitude_->setText(QString::number(p.latitude, 'f', 4));
    longitude_->setText(QString::number(p.longitude, 'f', 4));
    // The zone changes only when the list has the place's zone name; otherwise the current zone
    // stays.
    const int zone = timeZone_->findText(ui::toQString(p.timeZone));
    if (zone >= 0)
        timeZone_->setCurrentIndex(zone);
    placeName_ = ui::toQString(placeLabel(p));
    // Kept for homeCountry, so the next search leans to the same country.
    placeCountry_ = ui::toQString(p.countryCode);
    place_->setEditText(placeName_);
    showPlace();
}

// Runs after every popup close. An empty placeQuery_ means either a pick was made (placePicked
// cleared it) or no list was waiting. Otherwise the list was dismissed, and the edit text returns
// to the name of the coordinates still in force.
void FieldWbgtScreen::placeListClosed()
{
    if (placeQuery_.isEmpty())
        return;
    placeQuery_.clear();
    place_->setCurrentIndex(-1);
    place_->setEditText(placeName_);
    showPlace(QStringLiteral("No place was picked: the latitude and longitude stay %1.")
                  .arg(placeName_.isEmpty() ? QStringLiteral("the coordinates typed")
                                            : QStringLiteral("those of %1").arg(placeName_)));
}

// Any typed coordinate ends a pending pick. A shown name no longer matches the coordinates, so it
// is dropped once; later edits with no name change nothing.
void FieldWbgtScreen::coordinatesTyped()
{
    placeQuery_.clear();
    if (placeName_.isEmpty())
        return;
    placeName_.clear();
    place_->setCurrentIndex(-1);
    place_->setEditText({});
    showPlace(QStringLiteral("Coordinates typed: no place name goes with them."));
}

// A status given here takes the place of the name. With neither a status nor a name, the line
// under the field is emptied.
void FieldWbgtScreen::showPlace(const QString &status)
{
    // The name whole, from its start, and in full under the field.
    place_->lineEdit()->setCursorPosition(0);
    place_->lineEdit()->setToolTip(placeName_);
    if (!status.isEmpty())
        placeShown_->setText(status);
    else if (!placeName_.isEmpty())
        placeShown_->setText(placeName_);
    else
        placeShown_->clear();
}

// An invalid zone counts as existing, so an unpicked zone raises no warning here; calculate
// refuses it separately. An empty list of moments is read as a time the clocks skipped. The red
// border, tool tip and "refused" property all clear once the time exists again.
void FieldWbgtScreen::checkTimeExists()
{
    const QTimeZone zone(timeZone_->currentText().toLatin1());
    const bool exists = !zone.isValid() || !momentsShowing(date_->date(), time_->time(), zone).isEmpty();
    const QString problem =
        exists ? QString()
               : QStringLiteral("%1 %2 does not exist in %3: the clocks went forward and skipped it.")
                     .arg(date_->date().toString(Qt::ISODate), time_->time().toString(QStringLiteral("HH:mm")),
                          timeZone_->currentText());
    timeCheck_->setText(problem);
    timeCheck_->setVisible(!exists);
    time_->setProperty("refused", !exists);
    time_->setToolTip(problem);
    time_->setStyleSheet(exists ? QString()
                                : QStringLiteral("QTimeEdit { border: 2px solid %1; }").arg(ui::kDarkRed.name()));
}

// Enter in any reading widget, or in a child of one such as the date and time editors, calculates.
// The place field and the buttons are left out, so they keep their own Enter; every other key goes
// to the base class.
void FieldWbgtScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A reading's field or list; the place field's Enter searches, a button's presses it.
        const QWidget *focus = focusWidget();
        for (const QWidget *w : std::initializer_list<const QWidget *>{
                 latitude_, longitude_, date_, time_, timeZone_, sport_, airTemp_, tempUnit_, rh_, dewPoint_, wind_,
                 windUnit_, windHeight_, sky_, solar_, pressure_, builtUp_, measured_}) {
            if (focus && (focus == w || w->isAncestorOf(focus))) {
                calculate();
                return;
            }
        }
    }
    ScreenBase::keyPressEvent(event);
}

// Compares the zone's standard offset, as longitude, with the typed longitude. America/Chicago is
// UTC−6, which gives −90°. A longitude of −87.6 is 2.4° away, so no warning; 87.6 is 177.6° away,
// so the warning shows.
QString FieldWbgtScreen::timeZoneWarning(const QDateTime &utc) const
{
    const QTimeZone zone(timeZone_->currentText().toLatin1());
    bool ok = false;
    // Read from the raw text, so a decimal comma gives ok false and no warning.
    const double longitude = longitude_->text().trimmed().toDouble(&ok);
    if (!zone.isValid() || !ok)
        return {};
    // A zone's standard offset is 15 degrees of longitude an hour.
    const double zoneLongitude = zone.standardTimeOffset(utc) / 3600.0 * 15.0;
    double gap = std::fabs(zoneLongitude - longitude);
    // Measured the short way round the globe: a zone at +180° and a longitude of −170° are 10°
    // apart, not 350°.
    gap = std::min(gap, 360 - gap);
    if (gap <= 30)
        return {};
    return QStringLiteral("The time zone %1 lies far from longitude %2: check the zone and the sign of the "
                          "longitude (west is negative).")
        .arg(timeZone_->currentText(), longitude_->text().trimmed());
}

// Seconds are dropped from the time field. Of two moments for a repeated hour, the first is taken.
QDateTime FieldWbgtScreen::readingTime() const
{
    // Invalid for a time the clocks skipped: it never happened (the time field says so).
    const QList<QDateTime> moments =
        momentsShowing(date_->date(), QTime(time_->time().hour(), time_->time().minute()),
                       QTimeZone(timeZone_->currentText().toLatin1()));
    return moments.isEmpty() ? QDateTime() : moments.first();
}

// Lists the readings in window order, then each result with its caption, then the policy strip,
// for describeFigures.
QList<ShownFigure> FieldWbgtScreen::shownFigures() const
{
    using K = ShownFigure::Kind;
    QList<ShownFigure> figures = describeFigures(this, {
        {K::Reading, sport_},
        {K::Reading, placeShown_, QStringLiteral("Place")},
        {K::Reading, latitude_},
        {K::Reading, longitude_, longitude_->accessibleName()},
        {K::Reading, date_},
        {K::Reading, time_, time_->accessibleName()},
        {K::Reading, timeZone_},
        {K::Reading, airTemp_},
        {K::Reading, tempUnit_, QStringLiteral("Unit")},
        {K::Reading, rh_},
        {K::Reading, dewPoint_},
        {K::Reading, wind_},
        {K::Reading, windUnit_, windUnit_->accessibleName()},
        {K::Reading, windHeight_},
        {K::Reading, sky_},
        {K::Reading, solar_},
        {K::Reading, pressure_},
        {K::Reading, measured_},
    });
    // The place of the coordinates, whole: name, state or region, country.
    for (ShownFigure &f : figures)
        if (f.caption == QStringLiteral("Place"))
            f.value = placeName_;
    // Each result under its caption's first line (the second says what it is).
    for (const auto &[field, label] : shownResults_) {
        // The caption's first line only: a second line, when present, is the note.
        figures += describeFigures(this, {{K::Result, field, label->text().section(QLatin1Char('\n'), 0, 0)}});
        if (field == hazard_)
            figures.push_back({K::Result, QStringLiteral("Decided by"), decidedBy_->text()});
    }
    figures << policyShownFigure(policyStrip_);
    return figures;
}

// Empty before any calculation and after clearResults.
QString FieldWbgtScreen::hazardLevel() const
{
    return hazard_->text().trimmed();
}

// The coordinates come back through numberText, so a decimal comma is returned as a point.
FieldWbgtScreen::Setup FieldWbgtScreen::setup() const
{
    return {numberText(latitude_),     numberText(longitude_), placeName_,        sport_->currentText(),
            timeZone_->currentText(),  tempUnit_->currentText(), windUnit_->currentText(),
            windHeight_->currentText(), sky_->currentText(), date_->date(), builtUp_->isChecked()};
}

// The steps run in order: each number field is checked, then the zone, then the clock time. Only
// then are the fields passed to calculateField and the FieldCalc written to the window. A failed
// check shows a message and changes no result.
void FieldWbgtScreen::calculate()
{
    // A field that holds no number says so, in the window's order.
    for (QLineEdit *f : {latitude_, longitude_, airTemp_, rh_, dewPoint_, wind_, solar_, pressure_, measured_}) {
        if (refusesText(f)) {
            const auto *caption = qobject_cast<const QLabel *>(f->property("caption").value<QObject *>());
            // Latitude and longitude share the caption "Latitude, longitude *", so each is named
            // directly; other fields take their caption through figureCaption, or their accessible
            // name when they have no caption.
            QString name = f == longitude_ ? QStringLiteral("Longitude")
                                           : figureCaption(caption ? caption->text() : f->accessibleName());
            if (f == latitude_)
                name = QStringLiteral("Latitude");
            showMessage(this, QStringLiteral("%1: \"%2\" is not a number. Please type digits, with a point or a "
                                             "comma before the decimals.")
                                  .arg(name, f->text().trimmed()));
            // Focus goes to the first refused field, so the user lands where the fix is needed.
            f->setFocus();
            return;
        }
    }
    const QTimeZone zone(timeZone_->currentText().toLatin1());
    if (!zone.isValid()) {
        showMessage(this, QStringLiteral("Please pick a Time Zone from the list."));
        return;
    }
    // The clock time in the window's own zone: one the clocks skipped is
    // refused; one they showed twice is taken the first time and said so.
    const QList<QDateTime> moments = momentsShowing(date_->date(), time_->time(), zone);
    if (moments.isEmpty()) {
        showMessage(this, QStringLiteral("%1 %2 did not happen in %3: the clocks went forward and skipped it. "
                                         "Please enter a time the clocks showed.")
                              .arg(date_->date().toString(Qt::ISODate), time_->time().toString(QStringLiteral("HH:mm")),
                                   timeZone_->currentText()));
        return;
    }
    // For a repeated hour, the first moment is used; the notices below say so.
    const QDateTime local = moments.first();
    const QDateTime utc = local.toUTC();

    const std::string air = fieldText(airTemp_), rh = fieldText(rh_), dew = fieldText(dewPoint_),
                      wind = fieldText(wind_), solar = fieldText(solar_), pressure = fieldText(pressure_),
                      lat = fieldText(latitude_), lon = fieldText(longitude_), measured = fieldText(measured_);
    const int skyIndex = sky_->currentIndex();
    // Empty when no item is picked (index −1) or when the prompt item is showing.
    const std::string sky = skyIndex >= 0 && sky_->currentText() != ui::toQString(kCloudCoverPrompt)
                                ? ui::toStd(sky_->currentText())
                                : std::string();
    const std::string sport = ui::toStd(sport_->currentText());
    // An index of −1 reads the first table entry rather than past the start of the tables.
    const int heightIndex = std::max(0, windHeight_->currentIndex());
    const int windUnitIndex = std::max(0, windUnit_->currentIndex());

    FieldFields f;
    f.airTemp = air;
    f.relHumidity = rh;
    f.dewPoint = dew;
    f.measuredWbgt = measured;
    f.wind = wind;
    f.windHeight = kWindHeights[heightIndex].metres;
    f.skyItem = sky;
    f.solar = solar;
    f.pressure = pressure;
    f.latitude = lat;
    f.longitude = lon;
    f.sport = sport;
    // Index 1 of the unit list is Celsius; forecastArrived and the policy strip make the same
    // test.
    f.celsius = tempUnit_->currentIndex() == 1;
    f.windUnit = kWindUnits[windUnitIndex].unit;
    f.urban = builtUp_->isChecked();
    // Date and hour are taken in UTC: 14:30 UTC gives utcHours 14.5. localMinutes stays on the
    // local clock, so 14:30 local gives 870.
    f.year = utc.date().year();
    f.month = utc.date().month();
    f.day = utc.date().day();
    f.utcHours = utc.time().msecsSinceStartOfDay() / 3600000.0;
    f.localMinutes = local.time().hour() * 60 + local.time().minute();
    // The forecast's solar radiation is the mean of the hour before its time;
    // one typed is a reading at the moment.
    f.solarMeanMinutes = filledFromForecast(solar_) ? kOpenMeteoSolarMeanMinutes : 0;

    const FieldCalc c = calculateField(f);
    // When calculationRan says the calculation did not run, this returns before anything on screen
    // changes.
    if (!calculationRan(this, c))
        return;

    // Clearing first keeps figures the new result leaves empty from showing old values, and
    // removes old bold marks before new ones are set.
    clearResults();
    ui::write(wbgt_, c.wbgt);
    ui::write(wbgtShade_, c.wbgtShade);
    ui::write(wbgtStill_, c.wbgtStill);
    ui::write(naturalWb_, c.naturalWetBulb);
    ui::write(globe_, c.globe);
    ui::write(psychroWb_, c.psychroWetBulb);
    ui::write(sunElevation_, c.sunElevation);
    ui::write(solarUsed_, c.solarUsed);
    ui::write(wind2m_, c.wind2m);
    ui::write(airportEstimate_, c.airportEstimate);
    airportEstimate_->setToolTip(ui::toQString(c.airportEstimateWhyEmpty));
    ui::write(hazard_, c.hazard);
    ui::write(wetBulbLevel_, c.wetBulbLevel);
    decidedBy_->setText(ui::toQString(c.decidedBy));
    // The figure that decided stands out; the others compare.
    markDeciding(measured_, !measured.empty());
    markDeciding(wbgt_, measured.empty());
    markDeciding(psychroWb_, c.figures.raisedByWetBulb);
    markDeciding(wetBulbLevel_, c.figures.raisedByWetBulb);

    QStringList notices;
    for (const std::string &n : c.notices)
        notices << ui::toQString(n);
    // Two moments mean the hour came twice as the clocks went back, so the notices say which
    // offset was used.
    if (moments.size() > 1)
        notices << QStringLiteral("%1 came twice in %2 that day, the clocks going back; the first (UTC%3) was used.")
                       .arg(time_->time().toString(QStringLiteral("HH:mm")), timeZone_->currentText(),
                            offsetText(local.offsetFromUtc()));
    // The zone check is added only when c.modelRan is set.
    if (c.modelRan)
        if (const QString warning = timeZoneWarning(utc); !warning.isEmpty())
            notices << warning;
    notice_->setText(notices.join(QLatin1Char('\n')));
    // The policy rates the WBGT the guidance follows, in the unit shown.
    bool rated = false;
    // An empty or unreadable figure gives the strip no reading rather than zero.
    const double guidanceF = QString::fromStdString(c.wbgtForGuidanceF).toDouble(&rated);
    policyStrip_->setReading(rated ? std::optional<double>(guidanceF) : std::nullopt, sport_->currentText(),
                             tempUnit_->currentIndex() == 1);

    for (std::string_view document : c.hazardOutcome.documents)
        showDocument(guidelines_, document);
    // The guidance opens at its top, whatever was scrolled before.
    guidelines_->verticalScrollBar()->setValue(0);
    // Written once the answer is on screen: writing the settings file, and
    // waiting for the disk to keep it, is no part of the click.
    ui::afterRepaint(this, [this] { rememberSettings(); });
}

// Each caption becomes "text (unit)", with its note, when it has one, on a second line.
void FieldWbgtScreen::showTemperatureUnit()
{
    for (const Caption &c : temperatureCaptions_) {
        QString text = QStringLiteral("%1 (%2)").arg(c.text, tempUnit_->currentText());
        if (!c.note.isEmpty())
            text += QLatin1Char('\n') + c.note;
        c.label->setText(text);
    }
}

void FieldWbgtScreen::clearResults()
{
    for (QLineEdit *f : {wbgt_, wbgtShade_, wbgtStill_, naturalWb_, globe_, psychroWb_, sunElevation_, solarUsed_,
                         wind2m_, airportEstimate_, hazard_, wetBulbLevel_})
        f->clear();
    // calculate sets this tool tip from airportEstimateWhyEmpty, so the default text comes back
    // here.
    airportEstimate_->setToolTip(QStringLiteral("For comparison only: it takes no wind."));
    decidedBy_->clear();
    // hazard_ is not in this list and stays bold.
    for (QLineEdit *f : {measured_, wbgt_, psychroWb_, wetBulbLevel_})
        markDeciding(f, false);
    notice_->clear();
    policyStrip_->clearReading();
}

// Clears the readings and their forecast marks, empties the sky choice (index −1) and sets the
// date and time to now; the date and time signals rerun checkTimeExists.
void FieldWbgtScreen::reset()
{
    // The place, time zone and units stay: they rarely change between readings.
    for (QLineEdit *f : {airTemp_, rh_, dewPoint_, wind_, solar_, pressure_, measured_}) {
        f->clear();
        unmarkFilled(f);
    }
    filled_->hide();
    sky_->setCurrentIndex(-1);
    date_->setDate(QDate::currentDate());
    time_->setTime(QTime::currentTime());
    clearResults();
    guidelines_->clear();
    airTemp_->setFocus();
}

// True only while the field holds a forecast figure not typed over.
bool FieldWbgtScreen::filledFromForecast(const QLineEdit *field)
{
    return field->property("fromForecast").toBool();
}

void FieldWbgtScreen::markFilled(QLineEdit *field, const QString &tip)
{
    field->setProperty("fromForecast", true);
    // The typed-field tool tip is saved only on the first fill, so a second fill does not save the
    // forecast's tip in its place.
    if (!field->property("typedToolTip").isValid())
        field->setProperty("typedToolTip", field->toolTip());
    field->setToolTip(tip);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, kFilledTint);
    field->setPalette(pal);
}

void FieldWbgtScreen::unmarkFilled(QLineEdit *field)
{
    // A field never filled keeps its palette and tool tip untouched.
    if (!filledFromForecast(field))
        return;
    field->setProperty("fromForecast", false);
    field->setToolTip(field->property("typedToolTip").toString());
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, ui::kInputBlue);
    field->setPalette(pal);
}

// Returns true when a request was sent. Coordinates that do not parse, a latitude beyond ±90 or a
// longitude beyond ±180 send nothing. The button stays disabled until fetched or failed arrives.
bool FieldWbgtScreen::fillFromForecast()
{
    bool latOk = false, lonOk = false;
    const double lat = numberText(latitude_).toDouble(&latOk);
    const double lon = numberText(longitude_).toDouble(&lonOk);
    if (!latOk || !lonOk || std::abs(lat) > 90 || std::abs(lon) > 180) {
        showMessage(this, QStringLiteral("Please Enter Latitude and Longitude (decimal degrees, south and west "
                                         "negative), or find the place by its name, to fill the readings from the "
                                         "forecast."));
        return false;
    }
    OpenMeteoRequest request;
    request.latitude = lat;
    request.longitude = lon;
    const QDate d = date_->date();
    request.date = CivilDate{d.year(), d.month(), d.day()};
    fill_->setEnabled(false);
    forecast_->fetch(request);
    return true;
}

// Works in order: takes the place's zone, finds the forecast hour nearest the wanted time, moves
// the date and time to that hour, then fills each reading with a mark.
void FieldWbgtScreen::forecastArrived(const OpenMeteoForecast &forecast)
{
    fill_->setEnabled(true);
    // The place's own zone, as the service names it, when the list has it.
    if (const int i = timeZone_->findText(forecast.timeZone); !forecast.timeZone.isEmpty() && i >= 0)
        timeZone_->setCurrentIndex(i);
    const QTimeZone zone(timeZone_->currentText().toLatin1());
    // The wanted moment is read after any zone change, so it is taken in the place's own zone.
    QDateTime wanted = readingTime();
    if (!wanted.isValid())
        wanted = QDateTime(date_->date(), QTime(time_->time().hour(), 0), zone);
    // The forecast's hour nearest the date and time given.
    const HourReadings *best = nullptr;
    std::int64_t bestGap = 0;
    const std::int64_t wantedMinute = wanted.toSecsSinceEpoch() / 60;
    // Gaps are in minutes. Hours without a UTC minute are skipped, and the strict less-than keeps
    // the earliest of equal gaps.
    for (const HourReadings &h : forecast.hours) {
        if (!h.utcMinute)
            continue;
        const std::int64_t gap = std::abs(*h.utcMinute - wantedMinute);
        if (!best || gap < bestGap) {
            best = &h;
            bestGap = gap;
        }
    }
    // More than 90 minutes from the nearest hour counts as outside the forecast, for example a
    // date well past its last day.
    if (!best || bestGap > 90) {
        showMessage(this, QStringLiteral("Open-Meteo's forecast has no hour near %1 %2: pick a date within its "
                                         "16 days.")
                              .arg(date_->date().toString(Qt::ISODate), time_->time().toString(QStringLiteral("HH:mm"))));
        return;
    }
    const QDateTime hour = QDateTime::fromSecsSinceEpoch(*best->utcMinute * 60, Qt::UTC).toTimeZone(zone);
    // The date and time move to the forecast's hour, so the calculation times the sun to the hour
    // the readings belong to.
    date_->setDate(hour.date());
    time_->setTime(QTime(hour.time().hour(), hour.time().minute()));
    const QString at = hour.toString(QStringLiteral("HH:mm"));
    const QString tip = QStringLiteral("Filled from Open-Meteo's forecast for %1: type over it to use your own "
                                       "reading.").arg(at);
    const bool celsius = tempUnit_->currentIndex() == 1;
    // Each field is unmarked first, so a value the forecast lacks leaves the field empty and
    // unmarked rather than holding an old figure.
    const auto put = [&](QLineEdit *field, const std::optional<double> &value, int decimals, const QString &fieldTip) {
        unmarkFilled(field);
        if (!value) {
            field->clear();
            return;
        }
        field->setText(QString::number(*value, 'f', decimals));
        markFilled(field, fieldTip);
    };
    put(airTemp_, best->airC ? std::optional<double>(celsius ? *best->airC : celsiusToFahrenheit(*best->airC))
                             : std::nullopt,
        1, tip);
    put(rh_, best->relHumidityPct, 0, tip);
    // The dew point is filled only when the forecast has no humidity, keeping the one-humidity
    // rule of the typed fields.
    put(dewPoint_, best->relHumidityPct || !best->dewPointC
                       ? std::nullopt
                       : std::optional<double>(celsius ? *best->dewPointC : celsiusToFahrenheit(*best->dewPointC)),
        1, tip);
    const WindUnit windUnit = kWindUnits[std::max(0, windUnit_->currentIndex())].unit;
    // Converted from m/s into the unit the wind list shows, through metresPerSecond.
    put(wind_, best->windMs ? std::optional<double>(*best->windMs / metresPerSecond(windUnit)) : std::nullopt, 1, tip);
    // The wind height is set to the list entry whose metres read 10, but only when a wind figure
    // was filled.
    if (best->windMs)
        for (int i = 0; i < int(std::size(kWindHeights)); ++i)
            if (QString::fromLatin1(kWindHeights[i].metres).toDouble() == 10)
                windHeight_->setCurrentIndex(i);
    put(solar_, best->solarWm2, 0,
        QStringLiteral("Filled from Open-Meteo's forecast: the mean solar radiation of the hour before %1, the sun "
                       "taken at the middle of that hour. Type over it to use your own reading.").arg(at));
    put(pressure_, best->pressureHpa, 1, tip);
    // The readings changed, so results from the old ones are cleared.
    clearResults();
    filled_->setText(QStringLiteral("Readings of %1 %2 filled from the forecast (marked; type over any to use your "
                                    "own). <a href=\"%3\">%4</a>, licence <a href=\"%5\">%6</a>.")
                         .arg(hour.date().toString(Qt::ISODate), at, QString::fromLatin1(kOpenMeteoLink),
                              QString::fromLatin1(kOpenMeteoCredit), QString::fromLatin1(kOpenMeteoLicenceLink),
                              QString::fromLatin1(kOpenMeteoLicence)));
    filled_->show();
    // The readings are still filled, but the forecast's error is shown so the missing one is typed
    // in.
    if (!best->error.empty())
        showMessage(this, QStringLiteral("The forecast for %1 lacks a reading: %2 Type it in before you calculate.")
                              .arg(at, ui::toQString(best->error)));
}

void FieldWbgtScreen::openReadme()
{
    sunwarden::openReadme(ReadmeRequest{docs::FieldWbgtFromWindAndSun, locator::FieldWbgt});
}

void FieldWbgtScreen::openDayPlan()
{
    // Settings are written before the day-plan window is shown and takes from this one.
    rememberSettings();
    if (auto *plan = qobject_cast<DayPlanScreen *>(ScreenRegistry::instance().show(Screen::DayPlan)))
        plan->takeFromFieldWindow();
}

void FieldWbgtScreen::back()
{
    auto &registry = ScreenRegistry::instance();
    // The directory is shown first, then the registry runs the close list for this window.
    registry.show(Screen::Directory);
    registry.runCloseList(CloseList::FieldWbgtBack);
}

void FieldWbgtScreen::closeEvent(QCloseEvent *event)
{
    // The place, zone and units are written on every close.
    rememberSettings();
    ScreenBase::closeEvent(event);
}

void FieldWbgtScreen::rememberSettings() const
{
    QSettings s;
    s.beginGroup(QStringLiteral("FieldWBGT"));
    // Only what has changed: a value written, even the same one, has the
    // whole settings file written again.
    const auto keep = [&s](const char *key, const QVariant &value) {
        const QString name = QString::fromLatin1(key);
        if (!s.contains(name) || s.value(name).toString() != value.toString())
            s.setValue(name, value);
    };
    // The place of the coordinates, never a name typed but not found or not picked.
    keep("place", placeName_);
    keep("placeCountry", placeCountry_);
    keep("latitude", latitude_->text());
    keep("longitude", longitude_->text());
    keep("timeZone", timeZone_->currentText());
    keep("tempUnit", tempUnit_->currentIndex());
    keep("windUnit", windUnit_->currentIndex());
    keep("windHeight", windHeight_->currentIndex());
    keep("builtUp", builtUp_->isChecked());
}

// Restores units, coordinates, place, zone and the built-up box. setText fires no textEdited, so
// coordinatesTyped does not drop the restored name.
void FieldWbgtScreen::restoreSettings()
{
    QSettings s;
    s.beginGroup(QStringLiteral("FieldWBGT"));
    // A missing key reads as 0; an index outside the list's count is ignored and the list keeps
    // its current item.
    const auto index = [&s](const char *key, QComboBox *list) {
        const int i = s.value(QString::fromLatin1(key), 0).toInt();
        if (i >= 0 && i < list->count())
            list->setCurrentIndex(i);
    };
    index("tempUnit", tempUnit_);
    index("windUnit", windUnit_);
    index("windHeight", windHeight_);
    // Trimmed to each field's length limit.
    latitude_->setText(s.value(QStringLiteral("latitude")).toString().left(latitude_->maxLength()));
    longitude_->setText(s.value(QStringLiteral("longitude")).toString().left(longitude_->maxLength()));
    // A place name without a saved latitude is dropped, so a name never shows without its
    // coordinates.
    placeName_ = latitude_->text().isEmpty() ? QString() : s.value(QStringLiteral("place")).toString();
    placeCountry_ = s.value(QStringLiteral("placeCountry")).toString();
    place_->setEditText(placeName_);
    showPlace();
    const QString zone = s.value(QStringLiteral("timeZone")).toString();
    // The zone is restored only when the list still has it; setting it also reruns
    // checkTimeExists.
    if (const int i = timeZone_->findText(zone); !zone.isEmpty() && i >= 0)
        timeZone_->setCurrentIndex(i);
    builtUp_->setChecked(s.value(QStringLiteral("builtUp"), false).toBool());
}

}  // namespace sunwarden
