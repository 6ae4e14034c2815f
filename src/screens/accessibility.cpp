#include "screens/accessibility.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <climits>

namespace sunwarden {

namespace {

// Fields whose row has no label of their own.
struct KnownName {
    const char *control;
    const char *name;
};
constexpr KnownName kKnownNames[] = {
    {"txtSportName", "Sport"},
    {"txtGuidelines", "Guidance"},
    {"txtTestSelectGuideline", "Guidance check"},
    {"txtSky", "Sky index"},
    {"txtTime", "Time factor"},
    {"txtAirportHazards", "Document"},
    {"txtDisclaimer", "Conditions of use"},
    {"txt_Total", "Total risk points"},
    {"cboCloud_Cover", "Cloud cover"},
    {"cboTime", "Time of day"},
    {"cboChoose_Calculator", "Choose calculator"},
    {"cboGuidelines", "Choose guideline"},
    {"cboReferences", "Choose reference or contact"},
    {"txtWBGTRisk", "WBGT risk level"},
    {"txtWBHazard", "Wet-bulb hazard level"},
    {"txtWbHazard", "Wet-bulb hazard level"},
    {"txtMaxHazard", "Maximum hazard level"},
    {"txtLocator", "Locator"},
    {"txtURL", "Web link key"},
};

QString cleaned(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.simplified();
    while (text.endsWith(QLatin1Char('*')) || text.endsWith(QLatin1Char('>')))
        text = text.left(text.size() - 1).trimmed();
    return text;
}

// The label nearest to the left of a control whose row overlaps the control's.
QString rowLabel(QWidget *window, QWidget *control)
{
    const QRect box(control->mapTo(window, QPoint(0, 0)), control->size());
    QString best;
    int bestDistance = INT_MAX;
    for (QLabel *l : window->findChildren<QLabel *>()) {
        const QString text = cleaned(l->accessibleName().isEmpty() ? l->text() : l->accessibleName());
        if (text.isEmpty())
            continue;
        const QRect lb(l->mapTo(window, QPoint(0, 0)), l->size());
        const int overlap = std::min(lb.bottom(), box.bottom()) - std::max(lb.top(), box.top());
        if (overlap < std::min(lb.height(), box.height()) / 3 || lb.left() >= box.left())
            continue;
        const int distance = box.left() - lb.right();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = text;
        }
    }
    return best;
}

}  // namespace

void nameControls(QWidget *window)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool button = qobject_cast<QAbstractButton *>(w);
        const bool entry = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QTextEdit *>(w);
        if (!button && !entry)
            continue;
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
            continue;  // the text part of a list is named with the list
        if (w->accessibleDescription().isEmpty() && !w->toolTip().isEmpty())
            w->setAccessibleDescription(w->toolTip());
        if (!w->accessibleName().isEmpty())
            continue;
        QString name;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            name = cleaned(b->text());
            if (name.isEmpty() && !b->toolTip().isEmpty())
                name = b->toolTip();
        }
        for (const auto &k : kKnownNames)
            if (name.isEmpty() && w->objectName() == QLatin1String(k.control))
                name = QString::fromLatin1(k.name);
        if (name.isEmpty())
            name = rowLabel(window, w);
        if (name.isEmpty())
            name = w->objectName();
        w->setAccessibleName(name);
    }
}

}  // namespace sunwarden
