#include "documents/shellopen.h"

#include <QDesktopServices>
#include <QUrl>

namespace sunwarden {

namespace {
WebLinkOpener &opener()
{
    static WebLinkOpener o;
    return o;
}
}  // namespace

void openWebLink(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto")))
        return;
    if (opener()) {
        opener()(address);
        return;
    }
    QDesktopServices::openUrl(url);
}

void setWebLinkOpenerForTesting(WebLinkOpener o)
{
    opener() = std::move(o);
}

}  // namespace sunwarden
