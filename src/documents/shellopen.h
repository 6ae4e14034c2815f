#pragma once
// The desktop's "open" action for web addresses and mail links.

#include <QString>
#include <functional>

class QUrl;

namespace sunwarden {

// Whether an address may be handed to the desktop: a web address with a
// host, or a mail link with an address.
bool isOpenableAddress(const QUrl &url);

// Hands an address to the desktop, which opens it in the user's browser or
// mail program. Only http, https and mailto addresses are handed over; the
// outcome is not examined.
void openWebLink(const QString &address);

// Tests replace the desktop with a recorder; an empty function restores it.
using WebLinkOpener = std::function<void(const QString &address)>;
void setWebLinkOpenerForTesting(WebLinkOpener opener);

}  // namespace sunwarden
