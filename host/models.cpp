// Control models: registration, the host's reading of property and event lists, and the
// window class of each model.
//
// The host keeps the MODEL pointer it is given (a control module may find its own data through
// it later). A model's window class is registered for the module with the model's class style;
// its procedure is the host's, which hands the messages to the control procedure. With a parent
// class the window is a subclass of that standard class: the host's default processing calls
// the standard class's procedure, and the window extra bytes are the standard class's.
#include <algorithm>
#include <cctype>
#include <list>

#include "host/control_internal.h"

namespace host::detail {

namespace {

std::list<ModelEntry>& models() {
    static std::list<ModelEntry> list;
    return list;
}

std::size_t fieldSize(FLONG type) {
    switch (type) {
    case DT_ENUM: return 1;
    case DT_SHORT:
    case DT_BOOL:
    case DT_PICTURE: return 2;
    case DT_HSZ:
    case DT_HLSTR:
    case DT_LONG:
    case DT_COLOR:
    case DT_REAL: return 4;
    default: return 0;
    }
}

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// "CIndex As Integer, Cancel as Integer" -> names and ET_ types; false for a type we do not know.
bool parseProfile(LPCSTR profile, EventEntry& entry) {
    if (!profile) return true;
    std::string_view text(profile);
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string part = trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (part.empty()) continue;
        std::string lower = part;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        std::size_t as = lower.find(" as ");
        if (as == std::string::npos) return false;
        std::string name = trim(std::string_view(part).substr(0, as));
        std::string type = trim(std::string_view(lower).substr(as + 4));
        if (name.rfind("byval ", 0) == 0 || name.rfind("ByVal ", 0) == 0) name = trim(std::string_view(name).substr(6));
        WORD et = 0;
        if (type == "integer") et = ET_I2;
        else if (type == "long") et = ET_I4;
        else if (type == "single") et = ET_R4;
        else if (type == "string") et = ET_SD;
        else if (type == "control") et = ET_CTL;
        else return false;
        entry.parameterNames.push_back(name);
        entry.types.push_back(et);
    }
    return true;
}

bool readProperties(const MODEL& model, std::vector<PropertyEntry>& out) {
    if (!model.npproplist) return true;
    for (PPROPINFO* p = model.npproplist; *p; ++p) {
        std::uintptr_t code = VBListCode(*p);
        PropertyEntry entry;
        if (code < kStandardCodeLimit) {
            if (code >= STDPROP_COUNT) return false;
            entry.standardNumber = int(code);
            entry.info = &standardProperty(unsigned(code));
        } else {
            const PROPINFO* info = *p;
            FLONG type = info->fl & PF_datatype;
            std::size_t size = fieldSize(type);
            if (!info->npszName || size == 0) return false;
            bool usesField = (info->fl & (PF_fSetData | PF_fGetData)) != 0;
            if (usesField && (info->fl & PF_fPropArray)) return false;
            if (usesField && info->offsetData + size > model.cbCtlExtra) return false;
            entry.info = info;
        }
        out.push_back(entry);
    }
    return true;
}

bool readEvents(const MODEL& model, std::vector<EventEntry>& out) {
    if (!model.npeventlist) return true;
    for (PEVENTINFO* p = model.npeventlist; *p; ++p) {
        std::uintptr_t code = VBListCode(*p);
        if (code < kStandardCodeLimit) {
            if (code >= STDEVENT_COUNT) return false;
            out.push_back(standardEvent(unsigned(code)));
            continue;
        }
        const EVENTINFO* info = *p;
        if (!info->npszName) return false;
        EventEntry entry;
        entry.name = info->npszName;
        if (info->npParmTypes) {
            entry.types.assign(info->npParmTypes, info->npParmTypes + info->cParms);
            EventEntry named;
            if (parseProfile(info->npszParmProf, named) && named.parameterNames.size() == info->cParms)
                entry.parameterNames = named.parameterNames;
        } else {
            if (!parseProfile(info->npszParmProf, entry)) return false;
            if (entry.types.size() != info->cParms) return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

bool registerWindowClass(ModelEntry& entry) {
    const MODEL& model = *entry.model;
    WNDCLASS wc;
    int extra = 0;
    UINT inheritedStyle = 0;
    entry.baseProc = DefWindowProc;
    if (model.npszParentClassName && *model.npszParentClassName) {
        WNDCLASS base;
        if (!GetClassInfo(HINSTANCE(), model.npszParentClassName, &base)) return false;
        entry.baseProc = base.lpfnWndProc;
        extra = base.cbWndExtra;
        wc.hCursor = base.hCursor;
        // The control is a kind of its parent class and keeps its input behaviour: a list box's
        // CS_DBLCLKS, so that a double-click reaches it as one. Painting styles stay the model's.
        inheritedStyle = base.style & CS_DBLCLKS;
    } else {
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    }
    WNDCLASS existing;
    if (GetClassInfo(entry.module, entry.className.c_str(), &existing)) {
        // A second attach of the module: its class is there already.
        return existing.lpfnWndProc == controlWindowProc;
    }
    wc.style = model.fsClassStyle | inheritedStyle;
    wc.lpfnWndProc = controlWindowProc;
    wc.cbWndExtra = extra;
    wc.hInstance = entry.module;
    wc.lpszClassName = entry.className.c_str();
    if (!RegisterClass(&wc)) return false;
    entry.registeredClass = true;
    return true;
}

} // namespace

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

ModelEntry* modelEntry(LPMODEL model) {
    for (ModelEntry& e : models())
        if (e.model == model) return &e;
    return nullptr;
}

ModelEntry* findModelEntry(std::string_view name) {
    for (ModelEntry& e : models())
        if (equalNoCase(e.className, name)) return &e;
    for (ModelEntry& e : models())
        if (e.model->npszDefCtlName && equalNoCase(e.model->npszDefCtlName, name)) return &e;
    return nullptr;
}

void forgetModelsOf(HINSTANCE module) {
    auto& list = models();
    for (auto it = list.begin(); it != list.end();) {
        if (it->module == module) {
            if (it->registeredClass) UnregisterClass(it->className.c_str(), it->module);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace host::detail

using namespace host::detail;

extern "C" BOOL VBRegisterModel(HINSTANCE hmodDLL, LPMODEL lpmodel) {
    if (!lpmodel || lpmodel->usVersion != VB_MODEL_VERSION || !lpmodel->pctlproc || !lpmodel->npszClassName ||
        !*lpmodel->npszClassName || !lpmodel->npszDefCtlName)
        return FALSE;
    ModelEntry entry;
    entry.model = lpmodel;
    entry.module = hmodDLL;
    entry.className = lpmodel->npszClassName;
    if (!readProperties(*lpmodel, entry.properties) || !readEvents(*lpmodel, entry.events)) return FALSE;
    if (lpmodel->nDefProp >= entry.properties.size() && !entry.properties.empty()) return FALSE;
    if (lpmodel->nValueProp != kNoValueProperty && lpmodel->nValueProp >= entry.properties.size()) return FALSE;

    auto& list = models();
    auto existing = std::find_if(list.begin(), list.end(), [&](const ModelEntry& e) { return equalNoCase(e.className, entry.className); });
    if (existing != list.end()) {
        if (existing->module != hmodDLL) return FALSE;
        // The same module registers it again (a further attach): take the new record.
        entry.nextNumber = existing->nextNumber;
        entry.baseProc = existing->baseProc;
        entry.registeredClass = existing->registeredClass;
        *existing = std::move(entry);
        return TRUE;
    }
    list.push_back(std::move(entry));
    if (!registerWindowClass(list.back())) {
        list.pop_back();
        return FALSE;
    }
    return TRUE;
}

extern "C" LPMODEL VBGetControlModel(HCTL hctl) { return controlExists(hctl) ? hctl->model->model : nullptr; }

namespace host {

LPMODEL findModel(std::string_view name) {
    ModelEntry* e = findModelEntry(name);
    return e ? e->model : nullptr;
}

std::vector<PropertyInfo> modelProperties(LPMODEL model) {
    std::vector<PropertyInfo> out;
    ModelEntry* e = modelEntry(model);
    if (!e) return out;
    for (const PropertyEntry& p : e->properties)
        out.push_back(PropertyInfo{p.info->npszName, p.info->fl, p.standardNumber, p.standardNumber < 0 ? p.info : nullptr});
    return out;
}

} // namespace host
