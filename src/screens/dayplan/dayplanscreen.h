#pragma once
// "When Is It Safe Today": the field WBGT hour by hour for a place and a day,
// from a forecast fetched from the US weather service or from Open-Meteo
// (worldwide), a CSV file or rows
// pasted from a forecast page or a spreadsheet; the hours below 82, 86 and
// 90 °F first, then the picture and the table, and a printout for the notice
// board.

#include "models/dayplan/dayplan.h"
#include "screens/shell/screen.h"

#include <QByteArray>
#include <QDateTime>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPagedPaintDevice;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimeEdit;

namespace sunwarden {

class DayPlot;
class OpenMeteoClient;
class WeatherServiceClient;

class DayPlanScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit DayPlanScreen(QWidget *parent = nullptr);
    QList<ShownFigure> shownFigures() const override;

    // Takes the place, time zone, sport, units and sky of the field WBGT
    // window, when it is open, and returns there on Back.
    void takeFromFieldWindow();
    // Where Back goes.
    void setReturnScreen(Screen screen) { returnTo_ = screen; }

    // The rows in the text box, read in the units chosen.
    void planFromRows();
    // A CSV file or a saved gridpoint forecast (.json); false with a message when unreadable.
    bool openFile(const QString &path);
    // The forecast for the coordinates from the source chosen, fetched
    // without blocking the window.
    void fetchForecast();
    WeatherServiceClient *serviceClient() const { return client_; }
    OpenMeteoClient *openMeteoClient() const { return openMeteo_; }

    // The forecast sources, as the list names them.
    enum class ForecastSource { UsWeatherService, OpenMeteo };
    static QString sourceName(ForecastSource source);

    const DayPlan &plan() const { return plan_; }
    // Draws the plan on one landscape page.
    void printPlan(QPagedPaintDevice &printer) const;

    // Where the last forecast of each place is kept between sessions: a file
    // for each place (its coordinates to 0.01 degree, about a kilometre) in
    // the cache folder, with the answer, its source and when it was fetched.
    static QString forecastCacheFolder();
    static QString forecastCachePath(const QString &latitude, const QString &longitude);

signals:
    void planChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The answer's lines take their heights again whenever their width changes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Source { None, Rows, File, Forecast };

    void replan();
    void showPlan();
    void fitAnswerLines();
    void forecastFetched(const QByteArray &json, const QString &timeZone, const QString &place);
    void openMeteoFetched(const QByteArray &json);
    void fetchFailed(const QString &message);
    // Reads a forecast of either source and plans from it; false (with a
    // message unless quiet) when it cannot be used, the plan shown staying.
    bool useForecast(const QByteArray &json, ForecastSource source, const QString &description,
                     const QDateTime &fetchedUtc, bool quiet);
    void keepForecast(const QByteArray &json, ForecastSource source, const QDateTime &fetchedUtc);
    // The kept forecast of a file of the cache folder; false when there is none or it is unreadable.
    bool loadCachedForecast(const QString &path);
    void loadLastForecast();
    // The sources offered for the coordinates: both in the US, the US service first; elsewhere Open-Meteo.
    void offerSources();
    void print();
    void back();
    void openFileDialog();
    PlanSettings settings() const;

    QComboBox *sourceList_;
    QLabel *credit_;
    QComboBox *sport_, *timeZone_, *tempUnit_, *windUnit_, *windHeight_, *humidityKind_, *sky_;
    QLineEdit *latitude_, *longitude_;
    QLabel *place_;
    QDateEdit *date_;
    QTimeEdit *practiceStart_;
    QComboBox *practiceLength_;
    QLabel *practice_;
    QString practiceText_;  // the practice's line as shown; empty without hours
    QCheckBox *builtUp_;
    QPlainTextEdit *rows_;
    QPushButton *fetch_;
    QProgressBar *progress_;
    QLabel *sourceLabel_, *notes_, *summary_;
    DayPlot *plot_;
    QTableView *table_;
    QStandardItemModel *model_;
    WeatherServiceClient *client_;
    OpenMeteoClient *openMeteo_;
    QString placeCountry_;      // the field window's place's country, while its coordinates stand
    bool offeredUs_ = false;    // whether the US service was offered for the coordinates last seen
    ForecastSource shownSource_ = ForecastSource::UsWeatherService;  // of the forecast shown

    Source source_ = Source::None;
    std::vector<HourReadings> sourceRows_;  // as read; for a forecast, every hour it gives
    QString sourceText_;
    QStringList sourceNotes_;
    QString staleNote_;  // how old the forecast is, when it is old
    DayPlan plan_;
    Screen returnTo_ = Screen::Directory;
};

}  // namespace sunwarden
