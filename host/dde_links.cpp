// DDE links of forms and controls: the source registry with its one platform server, the link
// records of client controls, the link clipboard format and the pump timer.
#include "host/dde_links.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/control_internal.h"
#include "platform/clipboard.h"
#include "platform/dde.h"
#include "platform/user.h"

namespace host::dde {

namespace {

using detail::equalNoCase;

// The result is the key of the source map, so two spellings of a form's name reach one record. The
// cast matters: tolower is undefined for a negative char, which a letter above 127 can be.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Never returns, and callers build on that: conversationOf dereferences its iterator right after
// the check that calls this.
[[noreturn]] void fail(int number) {
    switch (number) {
    case 282: throw HostError(282, "No foreign application responded to a DDE initiate");
    case 285: throw HostError(285, "Foreign application won't perform DDE method or operation");
    case 293: throw HostError(293, "DDE method invoked with no channel open");
    case 294: throw HostError(294, "Invalid DDE Link format");
    case 297: throw HostError(297, "Can't set LinkMode; invalid LinkTopic");
    default: throw HostError(number, standardErrorText(number));
    }
}

// ---- values of controls as text -------------------------------------------------------------

std::string valueText(HCTL hctl) {
    Value v = getValue(hctl);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    // to_string writes six decimals, so 2.5 arrives as "2.500000" and leaves as "2.5", and 3 goes
    // from "3.000000" by way of "3." to "3". Text without a point is left alone, so its zeros are
    // not cut.
    std::string text = std::to_string(std::get<double>(v));
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// Sets the control's value from text, in the type its value has. False when it refuses.
bool setValueText(HCTL hctl, const std::string& text) {
    try {
        // The type of the present value decides how the text is read. A string takes it whole. A
        // number takes the longest numeric start: "12 kg" gives 12, "kg" gives false because
        // strtod consumed nothing, and an integer value drops the fraction, "3.9" becoming 3.
        Value current = getValue(hctl);
        if (std::holds_alternative<std::string>(current)) {
            setValue(hctl, text);
        } else {
            char* end = nullptr;
            const char* begin = text.c_str();
            double number = std::strtod(begin, &end);
            if (end == begin) return false;
            if (std::holds_alternative<double>(current)) setValue(hctl, number);
            else setValue(hctl, std::int32_t(number));
        }
        return true;
    } catch (const HostError&) {
        return false;
    }
}

// Gives the form that controlOfItem reads back. A negative index means the control is not in an
// array, and the bare name is used.
std::string itemName(HCTL hctl) {
    std::string name = controlName(hctl);
    int index = controlIndex(hctl);
    if (index >= 0) name += "(" + std::to_string(index) + ")";
    return name;
}

// "Name" or "Name(3)".
HCTL controlOfItem(const Form& form, std::string_view item) {
    // For "List1(3)" open is 5 and the size 8, so one digit is taken from position 6 and element 3
    // is looked up. "List1()" fails the size test, and it, like anything but digits between the
    // parentheses, is looked up as a whole name.
    std::size_t open = item.find('(');
    if (open != std::string_view::npos && item.size() > open + 2 && item.back() == ')') {
        std::string digits(item.substr(open + 1, item.size() - open - 2));
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c); }))
            return form.findControl(item.substr(0, open), std::atoi(digits.c_str()));
    }
    return form.findControl(item);
}

// ---- events ---------------------------------------------------------------------------------

// Raises a Link event of a control: through its model's events when it lists it, else the
// procedure bound by name in its form.
void raiseControlEvent(HCTL hctl, std::string_view event, std::vector<void*> parameters, std::vector<WORD> types) {
    // The list of types serves only the call by name at the end; an event the model lists is
    // raised without it. The parameters are addresses of the caller's locals, so a procedure can
    // write an answer back, as with the cancel flag of LinkOpen.
    if (!detail::isControl(hctl)) return;
    for (const detail::EventEntry& e : hctl->model->events)
        if (equalNoCase(e.name, event)) {
            raiseEvent(hctl, event, parameters);
            return;
        }
    raiseNamedEvent(hctl->scope, hctl->name, hctl->index, event, parameters, types);
}

// ---- the pump timer ---------------------------------------------------------------------------

constexpr UINT kPumpMs = 30;
// Zero means that no timer runs. One timer serves the server and all client conversations
// together.
UINT g_timer = 0;
void pumpTimer(HWND, UINT, UINT, DWORD) { pump(0); }
void updateTimer();

// ---- sources --------------------------------------------------------------------------------

struct SourceForm {
    std::string formName; // as the form spells it
    std::string topic;    // empty: the form's name
    // Either 0 or vbLinkSource; setFormLinkMode refuses other values.
    int mode = 0;
    bool itemsNamed = false;        // only `items` are served
    std::vector<std::string> items; // control names, without regard to case
    Pokes pokes = Pokes::Accept;
};

// servedApplication and servedTopics record what the running server was started with, and
// updateServer compares against them to see whether a restart is needed. A form's entry stays once
// it is made, so references to it remain valid while others are added.
struct Sources {
    std::map<std::string, SourceForm> forms; // by lower-case form name
    std::unique_ptr<platform::dde::Server> server;
    std::string servedApplication;
    std::vector<std::string> servedTopics;
};
Sources& sources() {
    static Sources s;
    return s;
}

std::string topicOf(const SourceForm& s) { return s.topic.empty() ? s.formName : s.topic; }

// The source serving a topic, while its form is loaded.
const SourceForm* sourceOfTopic(const std::string& topic) {
    // When two loaded forms use one topic, the first by lower-case form name answers. A source
    // form that is not loaded is passed over, so its topic can be served while every request on it
    // is refused.
    for (auto& [key, s] : sources().forms) {
        if (s.mode != vbLinkSource || !equalNoCase(topicOf(s), topic)) continue;
        Form* f = findForm(s.formName);
        if (f && f->loaded()) return &s;
    }
    return nullptr;
}

Form* formOfTopic(const std::string& topic) {
    const SourceForm* s = sourceOfTopic(topic);
    return s ? findForm(s->formName) : nullptr;
}

bool offers(const SourceForm& s, const std::string& item) {
    // Until a list is given each control of the form is offered. Once one is given, even an empty
    // one, only the names in it are, so an empty list offers nothing.
    if (!s.itemsNamed) return true;
    return std::any_of(s.items.begin(), s.items.end(), [&](const std::string& named) { return equalNoCase(named, item); });
}

// The control behind an item the source offers; null for anything else.
HCTL offeredControl(const std::string& topic, const std::string& item) {
    const SourceForm* s = sourceOfTopic(topic);
    if (!s || !offers(*s, item)) return nullptr;
    Form* f = findForm(s->formName);
    return f ? controlOfItem(*f, item) : nullptr;
}

// Called by the platform's server. A value that can't be read becomes an empty answer here, so
// that the HostError does not travel out through the platform's code.
std::optional<std::string> serveRequest(const std::string& topic, const std::string& item) {
    HCTL hctl = offeredControl(topic, item);
    if (!hctl) return std::nullopt;
    try {
        return valueText(hctl);
    } catch (const HostError&) {
        return std::nullopt;
    }
}

// A poke has to pass the form's poke setting, then the same item list as a request, and finally
// the control's own acceptance of the value.
bool servePoke(const std::string& topic, const std::string& item, const std::string& value) {
    const SourceForm* s = sourceOfTopic(topic);
    if (!s || s->pokes == Pokes::Refuse) return false;
    HCTL hctl = offeredControl(topic, item);
    return hctl && setValueText(hctl, value);
}

bool serveExecute(const std::string& topic, const std::string& command) {
    Form* f = formOfTopic(topic);
    if (!f) return false;
    HLSTR text = nullptr;
    setHlstr(text, command);
    SHORT cancel = -1; // refused unless the program accepts it
    raiseNamedEvent(f->name(), "Form", -1, "LinkExecute", {&text, &cancel}, {ET_SD, ET_I2});
    // The procedure gets the address of the string handle and may leave another value in it, so
    // what is released is the handle as it stands after the event.
    if (text) VBDestroyHlstr(text);
    return cancel == 0;
}

// Serves exactly the topics of the source forms now. The platform serves one set of topics per
// server, so a change of the set starts the server again (its conversations end).
void updateServer() {
    Sources& s = sources();
    std::vector<std::string> topics;
    // The map is ordered by form name, so an unchanged set of sources gives the same vector each
    // time and can be compared directly with servedTopics.
    for (auto& [key, f] : s.forms)
        if (f.mode == vbLinkSource) topics.push_back(topicOf(f));
    const std::string application = applicationName();
    if (s.server && topics == s.servedTopics && application == s.servedApplication) return;
    s.server.reset();
    s.servedTopics.clear();
    if (!topics.empty()) {
        platform::dde::ServerHandlers handlers;
        handlers.request = serveRequest;
        handlers.poke = servePoke;
        handlers.execute = serveExecute;
        s.server = platform::dde::Server::start(application, topics, std::move(handlers));
        if (!s.server) {
            // The old server is already gone and fail throws, so the timer has to be brought up to
            // date first; otherwise it could go on running with nothing to pump.
            updateTimer();
            fail(285);
        }
        s.servedTopics = topics;
        s.servedApplication = application;
    }
    updateTimer();
}

// Makes the record at first use. Callers may keep the reference across updateServer, which removes
// no entries.
SourceForm& sourceOf(const Form& form) {
    SourceForm& s = sources().forms[lower(form.name())];
    s.formName = form.name();
    return s;
}

// ---- clients ----------------------------------------------------------------------------------

struct ClientLink {
    std::string topic, item;
    // These tell a topic or item set to empty text from one never set; in the latter case the
    // control's own LinkTopic or LinkItem property is used.
    bool topicSet = false, itemSet = false;
    int mode = 0;
    std::unique_ptr<platform::dde::Conversation> conversation;
    bool adviseOn = false;
};
// Keyed by handle, so an entry must go when its control does; controlDestroyed sees to that.
std::map<HCTL, ClientLink>& clients() {
    static std::map<HCTL, ClientLink> c;
    return c;
}

// The text of a standard text property the control has, empty when it has none.
std::string controlText(HCTL hctl, std::string_view property) {
    if (propertyPosition(hctl, property) < 0) return {};
    try {
        Value v = getProperty(hctl, property);
        if (auto* s = std::get_if<std::string>(&v)) return *s;
    } catch (const HostError&) {
    }
    return {};
}
// A control without the property, or one that refuses the text, is no error: the ClientLink record
// holds the setting and is what openLink reads first.
void storeControlText(HCTL hctl, std::string_view property, std::string_view text) {
    if (propertyPosition(hctl, property) < 0) return;
    try {
        setProperty(hctl, property, std::string(text));
    } catch (const HostError&) {
    }
}

ClientLink& clientOf(HCTL hctl) {
    auto [it, fresh] = clients().try_emplace(hctl);
    return it->second;
}
std::string topicOfClient(HCTL hctl, const ClientLink& c) { return c.topicSet ? c.topic : controlText(hctl, "LinkTopic"); }
std::string itemOfClient(HCTL hctl, const ClientLink& c) { return c.itemSet ? c.item : controlText(hctl, "LinkItem"); }

void applyData(HCTL hctl, const std::string& value) {
    // Data that does not fit the control is reported to the program as a LinkError event, not
    // thrown, because this also runs from the advise handler, where no statement of the program is
    // waiting for an error.
    if (!setValueText(hctl, value)) {
        SHORT err = kLinkErrCannotSetData;
        raiseControlEvent(hctl, "LinkError", {&err}, {ET_I2});
    }
}

// Ends the conversation; LinkClose when `raise` and a link was open.
void dropLink(HCTL hctl, bool raise) {
    auto it = clients().find(hctl);
    if (it == clients().end()) return;
    ClientLink& c = it->second;
    const bool wasOpen = c.conversation != nullptr;
    // The record is cleared before LinkClose is raised, so the procedure finds the link closed and
    // may open it again. Topic and item stay for that. The record is not touched after the event,
    // since the procedure may have destroyed the control.
    c.conversation.reset();
    c.adviseOn = false;
    c.mode = 0;
    updateTimer();
    if (wasOpen && raise) raiseControlEvent(hctl, "LinkClose", {}, {});
}

void openLink(HCTL hctl, int mode) {
    ClientLink& c = clientOf(hctl);
    const std::string topicText = topicOfClient(hctl, c);
    // "Ledger|Totals" has its bar at 6 and splits into application "Ledger" and topic "Totals".
    // "|Totals" and "Ledger|" lack one side and are refused with 297.
    const std::size_t bar = topicText.find('|');
    if (bar == std::string::npos || bar == 0 || bar + 1 >= topicText.size()) fail(297);
    const std::string application = topicText.substr(0, bar), topic = topicText.substr(bar + 1);
    const std::string item = itemOfClient(hctl, c);

    // Held in a local until the advise has succeeded: if a step below fails, the throw closes the
    // conversation and the client record still says that there is no link.
    auto conversation = platform::dde::Conversation::connect(application, topic);
    if (!conversation) fail(282);
    if (mode == vbLinkAutomatic || mode == vbLinkNotify) {
        if (item.empty()) fail(285);
        const bool hot = mode == vbLinkAutomatic;
        // The handler keeps the control's handle and can run long after this call, so it first
        // checks that the control is still alive. A hot link brings the value with it; a warm one
        // only raises LinkNotify, and the program fetches the value with linkRequest.
        auto handler = [hctl, hot](const std::string&, const std::optional<std::string>& value) {
            if (!detail::isControl(hctl)) return;
            if (hot) {
                if (value) applyData(hctl, *value);
            } else {
                raiseControlEvent(hctl, "LinkNotify", {}, {});
            }
        };
        if (!conversation->advise(item, hot ? platform::dde::LinkKind::Hot : platform::dde::LinkKind::Warm, handler))
            fail(285);
    }
    // A conversation the source ends is closed by pump() (closeEndedLinks), outside the
    // platform's call.

    SHORT cancel = 0;
    // Stored before LinkOpen is raised, so that the event's procedure already finds the link open.
    c.conversation = std::move(conversation);
    c.mode = mode;
    c.adviseOn = mode != vbLinkManual;
    updateTimer();
    raiseControlEvent(hctl, "LinkOpen", {&cancel}, {ET_I2});
    if (!detail::isControl(hctl)) return;
    // A link the program turned down never counted as open, so it is dropped without a LinkClose.
    if (cancel) {
        dropLink(hctl, false);
        return;
    }
    // An automatic link shows the item's value at once.
    if (mode == vbLinkAutomatic) {
        // Looked up afresh because the LinkOpen procedure may have closed the link or removed the
        // record, which would leave the earlier reference dangling. If the source gives no value,
        // the control keeps the one it has.
        auto it = clients().find(hctl);
        if (it != clients().end() && it->second.conversation)
            if (auto value = it->second.conversation->request(item)) applyData(hctl, *value);
    }
}

// The one check before a request, execute or poke: no record, no conversation and a conversation
// already ended all give 293. The reference is good only until the link is dropped.
platform::dde::Conversation& conversationOf(HCTL hctl) {
    auto it = clients().find(hctl);
    if (it == clients().end() || !it->second.conversation || !it->second.conversation->connected()) fail(293);
    return *it->second.conversation;
}

// Links whose conversations the other side ended: closed with LinkClose.
void closeEndedLinks() {
    // Collected first and closed afterwards, because a LinkClose procedure may add or remove links
    // and so disturb a walk over the map. For the same reason each handle is looked up again
    // below.
    std::vector<HCTL> ended;
    for (auto& [hctl, c] : clients())
        if (c.mode != 0 && (!c.conversation || !c.conversation->connected())) ended.push_back(hctl);
    for (HCTL hctl : ended) {
        auto it = clients().find(hctl);
        if (it == clients().end()) continue;
        // Mode 0 takes the link out of the test above, so the next pump does not raise LinkClose
        // for it a second time.
        it->second.mode = 0;
        it->second.adviseOn = false;
        it->second.conversation.reset();
        if (detail::isControl(hctl)) raiseControlEvent(hctl, "LinkClose", {}, {});
    }
}

// May be called after any change: it works out the need from the server and the conversations, and
// starts or stops the timer only when that differs from the present state.
void updateTimer() {
    bool needed = sources().server != nullptr;
    for (auto& [hctl, c] : clients())
        if (c.conversation) needed = true;
    // Without a window the system picks the timer's number itself, so the returned value has to be
    // kept for KillTimer.
    if (needed && !g_timer) g_timer = SetTimer(HWND(), 0, kPumpMs, pumpTimer);
    else if (!needed && g_timer) {
        KillTimer(HWND(), g_timer);
        g_timer = 0;
    }
}

} // namespace

// The application name that other programs connect to. It is read again at each updateServer, so a
// changed title restarts the server at the next call there, not at once.
std::string applicationName() {
    std::string title = App::Title();
    return title.empty() ? App::EXEName() : title;
}

// ---- sources ------------------------------------------------------------------------------

void setFormLinkTopic(Form& form, std::string_view topic) {
    SourceForm& s = sourceOf(form);
    if (s.topic == topic) return;
    s.topic = std::string(topic);
    // A form that is not a source only stores the topic; it is served once the mode is set.
    if (s.mode == vbLinkSource) updateServer();
}

std::string formLinkTopic(const Form& form) {
    // Uses find and not sourceOf, so that merely asking for the topic makes no record.
    auto it = sources().forms.find(lower(form.name()));
    return it == sources().forms.end() || it->second.topic.empty() ? form.name() : it->second.topic;
}

void setFormLinkMode(Form& form, int mode) {
    if (mode != 0 && mode != vbLinkSource) throw HostError(380, "Invalid property value");
    SourceForm& s = sourceOf(form);
    if (s.mode == mode) return;
    s.mode = mode;
    try {
        updateServer();
    } catch (const HostError&) {
        // The failed start had already stopped the server for the other forms. With this form back
        // at mode 0 the second call serves those again: if A was served and adding B failed, A is
        // started alone, and then the error goes on to the caller.
        sourceOf(form).mode = 0;
        updateServer();
        throw;
    }
}

// Replaces the whole list. The server need not be restarted, because it knows topics only; items
// and pokes are checked against this record as each request arrives.
void setFormLinkItems(Form& form, std::vector<std::string> items, Pokes pokes) {
    SourceForm& s = sourceOf(form);
    s.itemsNamed = true;
    s.items = std::move(items);
    s.pokes = pokes;
}

int formLinkMode(const Form& form) {
    auto it = sources().forms.find(lower(form.name()));
    return it == sources().forms.end() ? 0 : it->second.mode;
}

void valueChanged(HCTL control) {
    Sources& s = sources();
    // Does nothing when no server runs or the form is not a source, so it can be called for any
    // control at every change. Only the names of topic and item are passed on, not the value.
    if (!s.server || !detail::isControl(control)) return;
    Form* f = formOf(control);
    if (!f) return;
    auto it = s.forms.find(lower(f->name()));
    if (it == s.forms.end() || it->second.mode != vbLinkSource) return;
    s.server->changed(topicOf(it->second), itemName(control));
}

void linkSend(HCTL control) { valueChanged(control); }

void formUnloaded(Form& form) {
    // The client links of the form's controls go first, and silently: controlDestroyed raises no
    // LinkClose.
    for (HCTL hctl : form.controls()) controlDestroyed(hctl);
    auto it = sources().forms.find(lower(form.name()));
    if (it == sources().forms.end() || it->second.mode != vbLinkSource) return;
    // The source stops serving while the form is unloaded; its settings stay for the next load.
    SourceForm keep = it->second;
    it->second.mode = 0;
    // Taking out this topic restarts the server for the remaining ones. If that fails, the form is
    // unloaded all the same.
    try {
        updateServer();
    } catch (const HostError&) {
    }
    // The mode is not put back: it stays 0, and the form serves again only after setFormLinkMode
    // is called.
    SourceForm& again = sourceOf(form);
    again.topic = keep.topic;
    again.itemsNamed = keep.itemsNamed;
    again.items = keep.items;
    again.pokes = keep.pokes;
}

// ---- clients ------------------------------------------------------------------------------

void setLinkTopic(HCTL control, std::string_view topic) {
    ClientLink& c = clientOf(control);
    c.topic = std::string(topic);
    c.topicSet = true;
    storeControlText(control, "LinkTopic", topic);
    if (c.mode != 0) {
        // Saved because dropLink sets the mode to 0. An open link is reopened even when the topic
        // is the same, and LinkClose and LinkOpen are both raised.
        int mode = c.mode;
        dropLink(control, true);
        openLink(control, mode);
    }
}

std::string linkTopic(HCTL control) { return topicOfClient(control, clientOf(control)); }

void setLinkItem(HCTL control, std::string_view item) {
    ClientLink& c = clientOf(control);
    // Must be taken before the record is overwritten, for the comparison below. A change of case
    // alone, "Total" to "TOTAL", is stored but leaves the open link as it is.
    const std::string previous = itemOfClient(control, c);
    c.item = std::string(item);
    c.itemSet = true;
    storeControlText(control, "LinkItem", item);
    if (c.mode != 0 && !equalNoCase(previous, item)) {
        int mode = c.mode;
        dropLink(control, true);
        openLink(control, mode);
    }
}

std::string linkItem(HCTL control) { return itemOfClient(control, clientOf(control)); }

void setLinkMode(HCTL control, int mode) {
    if (mode < vbLinkNone || mode > vbLinkNotify) throw HostError(380, "Invalid property value");
    if (!detail::isControl(control)) throw HostError(5, "Illegal function call");
    ClientLink& c = clientOf(control);
    // Setting the present mode again does nothing while the link is connected, but opens it anew
    // when the other side has ended it.
    if (c.mode == mode && (mode == 0 || (c.conversation && c.conversation->connected()))) return;
    // The old link is closed before the new one is tried, so if openLink throws, the control is
    // left with mode 0 and no link.
    dropLink(control, true);
    if (mode != vbLinkNone) openLink(control, mode);
}

int linkMode(HCTL control) {
    auto it = clients().find(control);
    return it == clients().end() ? 0 : it->second.mode;
}

void closeLink(HCTL control) { dropLink(control, true); }

bool linkOpen(HCTL control) {
    auto it = clients().find(control);
    // Can be false while linkMode is still nonzero: when the other side ends the conversation, the
    // mode is cleared only by the next pump.
    return it != clients().end() && it->second.conversation && it->second.conversation->connected();
}

void linkRequest(HCTL control) {
    platform::dde::Conversation& conversation = conversationOf(control);
    auto value = conversation.request(linkItem(control));
    // No answer from the source is an error for the caller, whereas a value the control refuses
    // comes as a LinkError event from applyData.
    if (!value) fail(285);
    applyData(control, *value);
}

void linkExecute(HCTL control, std::string_view command) {
    if (!conversationOf(control).execute(std::string(command))) fail(285);
}

void linkPoke(HCTL control) {
    platform::dde::Conversation& conversation = conversationOf(control);
    if (!conversation.poke(linkItem(control), valueText(control))) fail(285);
}

// Erasing the record ends its conversation with it. No event is raised, as the control is on its
// way out.
void controlDestroyed(HCTL control) {
    auto it = clients().find(control);
    if (it == clients().end()) return;
    clients().erase(it);
    updateTimer();
}

// ---- the link clipboard format ----------------------------------------------------------

UINT linkClipboardFormat() {
    static UINT format = RegisterClipboardFormat("Link");
    return format;
}

LinkText parseLinkText(std::string_view text) {
    const std::size_t bar = text.find('|');
    // In "Ledger|Totals!Sum(2)" the bar is at 6 and the mark at 13, so the topic is the 6
    // characters from 7 and the item starts at 14. Searching from the bar lets the application
    // name contain "!"; after the first mark, further ones belong to the item.
    const std::size_t bang = text.find('!', bar == std::string_view::npos ? 0 : bar);
    if (bar == std::string_view::npos || bang == std::string_view::npos || bar == 0 || bang == bar + 1 ||
        bang + 1 >= text.size())
        fail(294);
    return {std::string(text.substr(0, bar)), std::string(text.substr(bar + 1, bang - bar - 1)),
            std::string(text.substr(bang + 1))};
}

void copyLink(HCTL sourceControl) {
    Form* f = detail::isControl(sourceControl) ? formOf(sourceControl) : nullptr;
    if (!f) throw HostError(5, "Illegal function call");
    const std::string text = applicationName() + "|" + formLinkTopic(*f) + "!" + itemName(sourceControl);
    Clipboard::Clear();
    // The explicit zero ends the text inside the clipboard data; pasteLink cuts at the first one
    // it finds.
    Clipboard::SetData(linkClipboardFormat(), text + std::string(1, '\0'));
}

void pasteLink(HCTL control) {
    // The registered format, or the classic number a program may have set the text under.
    std::string text;
    if (Clipboard::GetFormat(int(linkClipboardFormat()))) text = Clipboard::GetData(linkClipboardFormat());
    else if (Clipboard::GetFormat(Clipboard::vbCFLink)) text = Clipboard::GetData(Clipboard::vbCFLink);
    else fail(294);
    // Clipboard data may run on past the end of its text, so "A|B!C" followed by a zero is cut to
    // 5 characters; otherwise the zero would become part of the item name.
    text.resize(std::char_traits<char>::length(text.c_str()));
    LinkText link = parseLinkText(text);
    // The text has been parsed by now, so a bad format leaves an existing link alone. Closing
    // comes before the new topic and item are set: with the link open, setLinkTopic would connect
    // to the new topic with the old item.
    setLinkMode(control, vbLinkNone);
    setLinkTopic(control, link.application + "|" + link.topic);
    setLinkItem(control, link.item);
    setLinkMode(control, vbLinkAutomatic);
}

// ---- work that has arrived ---------------------------------------------------------------

bool pump(int timeoutMs) {
    bool did = platform::dde::processEvents(timeoutMs);
    // Runs after the platform has returned, so LinkClose procedures are free to close or open
    // links. The result speaks only of processEvents; a link closed here does not count.
    closeEndedLinks();
    return did;
}

} // namespace host::dde
