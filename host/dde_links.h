// DDE links of forms and controls, over the platform's conversations (platform/dde.h).
//
// A form is a DDE source: with LinkMode 1 (source) it serves its LinkTopic (the form's name
// unless set) under the program's application name (App.Title, which is App.EXEName unless set).
// Each control of the form is an item named by its control name ("Name" or, in a control array,
// "Name(3)"); the item's value is the control's value as text. A poke sets the control's value;
// an execute raises the form's LinkExecute (CmdStr, Cancel), refused unless a procedure sets
// Cancel to 0.
//
// A control is a DDE client: its LinkTopic names "application|topic", LinkItem the item, and
// LinkMode opens the link: 1 automatic (every change of the item is written into the control),
// 2 manual (LinkRequest fetches it), 3 notify (LinkNotify tells the program, LinkRequest
// fetches). The events LinkOpen (Cancel), LinkClose, LinkError (LinkErr) and LinkNotify are
// raised on the control (through its model's events, or the procedure bound by name).
//
// Errors the program can trap are thrown as HostError with the classic numbers: 282 no
// application answers the initiate, 285 the other application refuses the operation, 286 time
// out, 293 no link open, 294 a malformed link, 297 LinkMode set without a usable LinkTopic.
//
// Incoming work (requests to our sources, advise notices to our clients) is carried out by
// pump(), which a platform timer calls while any link or source exists; a program with a loop
// of its own may call it too.
//
// Hook points for the forms layer (each a single call):
//   - a control's Change (text or value changed):   host::dde::valueChanged(hctl)
//   - a control is about to be destroyed:            host::dde::controlDestroyed(hctl)
//   - a form is unloaded:                            host::dde::formUnloaded(form)
//   - Form LinkTopic / LinkMode properties:          setFormLinkTopic / setFormLinkMode (and the getters)
//   - control LinkTopic / LinkItem / LinkMode:       setLinkTopic / setLinkItem / setLinkMode
//     (a form loaded from its description calls setLinkMode(hctl, mode) after Load for every
//     control whose LinkMode is not 0, and setFormLinkMode(form, 1) for a source form)
//   - methods LinkRequest, LinkExecute, LinkPoke, LinkSend, and LinkMode = 0 (closeLink)
//   - Edit menus: copyLink(hctl) and pasteLink(hctl)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/program.h"

namespace host::dde {

// Client link modes.
constexpr int vbLinkNone = 0;
constexpr int vbLinkAutomatic = 1;
constexpr int vbLinkManual = 2;
constexpr int vbLinkNotify = 3;
// Form link mode.
constexpr int vbLinkSource = 1;

// LinkErr numbers of the LinkError event.
constexpr SHORT kLinkErrWrongFormat = 1;   // data that the control cannot take
constexpr SHORT kLinkErrCannotSetData = 8; // an automatic link or LinkRequest could not set the control

// The name under which this program serves: App.Title, or App.EXEName when that is empty.
std::string applicationName();

// ---- forms as sources ---------------------------------------------------------------------

void setFormLinkTopic(Form& form, std::string_view topic);
std::string formLinkTopic(const Form& form); // the form's name unless set
// 0 none, 1 source. Throws HostError 380 for another value; a source whose topic cannot be
// served (another program serves it) throws 285.
void setFormLinkMode(Form& form, int mode);
int formLinkMode(const Form& form);
// Narrows what a source form offers: only the controls named in `items` are served (requests
// and advise links for any other name are refused), and with Pokes::Refuse no poke is taken.
// Without it every control of the form is an item that takes pokes. Kept while the form is
// unloaded, as its topic is.
enum class Pokes { Accept, Refuse };
void setFormLinkItems(Form& form, std::vector<std::string> items, Pokes pokes);
// The control's value changed: clients linked to it are told (hot links get the new value).
void valueChanged(HCTL control);
// LinkSend: the control's current value goes to every client linked to it.
void linkSend(HCTL control);
void formUnloaded(Form& form);

// ---- controls as clients ------------------------------------------------------------------

// Changing the topic or the item of an open link moves the link (it is opened again).
void setLinkTopic(HCTL control, std::string_view topic); // "application|topic"
std::string linkTopic(HCTL control);
void setLinkItem(HCTL control, std::string_view item);
std::string linkItem(HCTL control);
// Opens (or closes, with 0) the link. Throws HostError 380 for a bad mode, 297 for a topic that
// is not "application|topic", 282 when no application serves it, 285 when the item is refused.
void setLinkMode(HCTL control, int mode);
int linkMode(HCTL control);
// Closes the link (LinkMode 0), raising LinkClose when one was open.
void closeLink(HCTL control);
bool linkOpen(HCTL control);

// LinkRequest: the item's value into the control. Throws 293 with no link, 285 when refused.
void linkRequest(HCTL control);
// LinkExecute: a command to the other application. Throws 293 with no link, 285 when refused.
void linkExecute(HCTL control, std::string_view command);
// LinkPoke: the control's value to the item. Throws 293 with no link, 285 when refused.
void linkPoke(HCTL control);

void controlDestroyed(HCTL control);

// ---- the link clipboard format ------------------------------------------------------------

// The private clipboard format "Link" (registered by name).
UINT linkClipboardFormat();
// "application|topic!item"; throws HostError 294 when it has not that form.
struct LinkText {
    std::string application, topic, item;
};
LinkText parseLinkText(std::string_view text);
// Empties the clipboard and puts the link to a control of a source form on it.
void copyLink(HCTL sourceControl);
// Makes the link on the clipboard an automatic link of the control. Throws HostError 294 when
// the clipboard holds no link, and the errors of setLinkMode.
void pasteLink(HCTL control);

// ---- work that has arrived ---------------------------------------------------------------

// Carries out incoming DDE work, waiting up to timeoutMs (0: only what is there). True when
// something was done.
bool pump(int timeoutMs = 0);

} // namespace host::dde
