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

bool isOpenableAddress(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return false;
}

void openWebLink(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isOpenableAddress(url))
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
