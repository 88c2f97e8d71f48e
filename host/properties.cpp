// Property paths: a set or get by position, from the program (by name, errors thrown as
// HostError) or from a control (VBSetControlProperty, errors returned as ERR).
//
// A set of a control's own property: refused to the program while it runs when read-only (R),
// though the control may still set it;
// enumerations above their highest value are refused (380); with C the control is asked first
// (VBM_CHECKPROPERTY); with S the host stores the value in the field; with N the control is
// told (VBM_SETPROPERTY). A get reads the field (G) or asks the control (Q). A standard
// property is stored by the host and then announced with VBM_SETPROPERTY; the host's default
// processing of that message applies it to the window.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/control_internal.h"

namespace host::detail {

namespace {

// The position check relies on isControl having passed first, because it reads hctl->model. A null
// result covers both a dead handle and a position past the list, and the callers turn it into
// ERR_INVALIDPROPVALUE.
const PropertyEntry* entryAt(HCTL hctl, unsigned position) {
    if (!isControl(hctl) || position >= hctl->model->properties.size()) return nullptr;
    return &hctl->model->properties[position];
}

BYTE* field(HCTL hctl, const PROPINFO& info) { return hctl->data.get() + info.offsetData; }

// The bytes are copied rather than read through a cast pointer, so offsetData need not be aligned
// for T. T must have the width storeField writes for that data type, or neighbouring fields would
// be read along with it.
template <class T> T readField(HCTL hctl, const PROPINFO& info) {
    T value;
    std::memcpy(&value, field(hctl, info), sizeof value);
    return value;
}
template <class T> void writeField(HCTL hctl, const PROPINFO& info, T value) {
    std::memcpy(field(hctl, info), &value, sizeof value);
}

// Narrows the value to the width of its field and leaves range checks to validate, which must run
// first for a value from outside. For strings and pictures the field owns what it holds, so the
// old content is released here.
void storeField(HCTL hctl, const PROPINFO& info, LONG_PTR data) {
    switch (info.fl & PF_datatype) {
    case DT_ENUM: writeField<BYTE>(hctl, info, BYTE(data)); break;
    case DT_SHORT:
    case DT_BOOL: writeField<SHORT>(hctl, info, SHORT(data)); break;
    case DT_LONG:
    case DT_COLOR: writeField<LONG>(hctl, info, LONG(data)); break;
    case DT_REAL: writeField<DWORD>(hctl, info, DWORD(data)); break;
    case DT_HSZ: {
        // For DT_HSZ the data is a pointer to characters, not a handle. The new string is made
        // before the old one is destroyed, because the pointer may lead into the old string
        // itself.
        HSZ old = readField<HSZ>(hctl, info);
        writeField<HSZ>(hctl, info, data ? VBCreateHsz(reinterpret_cast<LPCSTR>(data)) : HSZ());
        if (old) VBDestroyHsz(old);
        break;
    }
    case DT_HLSTR: {
        // Here the data is a string handle that stays the caller's: the field gets its own copy,
        // made with an explicit length. As above, the copy comes before the destroy in case both
        // are the same string.
        HLSTR source{DWORD(data)};
        HLSTR old = readField<HLSTR>(hctl, info);
        HLSTR copy = source ? VBCreateHlstr(VBDerefHlstr(source), VBGetHlstrLen(source)) : HLSTR();
        writeField<HLSTR>(hctl, info, copy);
        if (old) VBDestroyHlstr(old);
        break;
    }
    case DT_PICTURE: {
        HPIC fresh(WORD(data & 0xFFFF));
        HPIC old = readField<HPIC>(hctl, info);
        // The new reference is taken before the old one is given up. Setting the picture the field
        // already holds would otherwise drop its last reference and then store a dead handle.
        if (fresh) VBRefPic(fresh);
        writeField<HPIC>(hctl, info, fresh);
        if (old) VBFreePic(old);
        break;
    }
    default: break;
    }
}

// Strings come back as fresh copies that the receiver must destroy, as fromData does. A picture
// comes back as the field's own handle, with no reference added.
LONG_PTR loadField(HCTL hctl, const PROPINFO& info) {
    switch (info.fl & PF_datatype) {
    case DT_ENUM: return readField<BYTE>(hctl, info);
    case DT_SHORT:
    case DT_BOOL: return readField<SHORT>(hctl, info);
    case DT_LONG:
    case DT_COLOR: return readField<LONG>(hctl, info);
    case DT_REAL: return readField<DWORD>(hctl, info);
    case DT_HSZ: {
        HSZ hsz = readField<HSZ>(hctl, info);
        LPSTR text = VBDerefHsz(hsz);
        return LONG_PTR(VBCreateHsz(text ? text : "").value());
    }
    case DT_HLSTR: {
        HLSTR s = readField<HLSTR>(hctl, info);
        return LONG_PTR(VBCreateHlstr(VBDerefHlstr(s), VBGetHlstrLen(s)).value());
    }
    case DT_PICTURE: return readField<HPIC>(hctl, info).value();
    default: return 0;
    }
}

// Checks and normalises a value for its type; 0 or the error.
ERR validate(const PROPINFO& info, LONG_PTR& data) {
    switch (info.fl & PF_datatype) {
    case DT_ENUM:
        // With enumMax 3, the values 0 to 3 pass and 4 or -1 is refused. This also keeps a value
        // such as 256 from turning into 0 when storeField cuts it to a BYTE.
        if (data < 0 || data > info.enumMax) return ERR_INVALIDPROPVALUE;
        break;
    // Any nonzero value becomes -1, so 1 and 5 are both stored and announced as -1.
    case DT_BOOL: data = data ? -1 : 0; break;
    case DT_SHORT:
        if (data < -32768 || data > 32767) return ERR_INVALIDPROPVALUE;
        break;
    case DT_LONG:
    case DT_COLOR:
        // The range spans both signed and unsigned 32-bit readings, so a colour given as
        // 4294967295 passes as well as -1; storeField leaves the same 32 bits for both.
        if (data < LONG_PTR(INT32_MIN) || data > LONG_PTR(UINT32_MAX)) return ERR_INVALIDPROPVALUE;
        break;
    default: break;
    }
    return 0;
}

} // namespace

// The meaning of data depends on the type: a character pointer for DT_HSZ, a handle for DT_HLSTR
// and DT_PICTURE, the bits of a float for DT_REAL, otherwise the number. A null index means the
// property is addressed as a whole.
ERR setPropertyAt(HCTL hctl, unsigned position, const LONG* index, LONG_PTR data, SetBy setBy) {
    const PropertyEntry* entry = entryAt(hctl, position);
    if (!entry) return ERR_INVALIDPROPVALUE;
    if (entry->standardNumber >= 0) {
        if (index) return ERR_INVALIDPROPARRAYINDEX;
        unsigned number = unsigned(entry->standardNumber);
        if (ERR err = setStandardValue(hctl, number, data)) return err;
        // The message carries the value as it stands after the store, not as the caller passed it.
        // Font size is read back through getStandardValue, other numbers from hctl->numbers;
        // strings and the remaining reals go on as given.
        if (number == STDPROP_FONTSIZE) {
            LONG_PTR bits = 0;
            getStandardValue(hctl, number, &bits);
            data = bits;
        } else if ((entry->info->fl & PF_datatype) != DT_HSZ && (entry->info->fl & PF_datatype) != DT_REAL) {
            data = hctl->numbers[number];
        }
        clearError();
        return ERR(callControlProc(hctl, VBM_SETPROPERTY, position, data));
    }
    const PROPINFO& info = *entry->info;
    bool isArray = (info.fl & PF_fPropArray) != 0;
    // Refuses both mistakes: an index on a plain property and a missing index on an array.
    if (isArray != (index != nullptr)) return ERR_INVALIDPROPARRAYINDEX;
    if ((info.fl & PF_fNoRuntimeW) && VBGetMode() != MODE_DESIGN && setBy == SetBy::Program) return ERR_PROPREADONLY;
    // With neither a field to store into nor a message to send, a set could have no effect, so it
    // is refused to the control as well.
    if (!(info.fl & (PF_fSetData | PF_fSetMsg))) return ERR_PROPREADONLY;
    if (ERR err = validate(info, data)) return err;
    DATASTRUCT ds;
    ds.data = data;
    if (index) ds.index[0] = *index;
    // An array property hands the control the address of ds, which lives only until this function
    // returns; a plain one hands over the value itself.
    LPARAM message = isArray ? LPARAM(&ds) : LPARAM(data);
    // The control is asked before anything is stored, so a refusal leaves the field as it was.
    if (info.fl & PF_fSetCheck) {
        clearError();
        if (ERR err = ERR(callControlProc(hctl, VBM_CHECKPROPERTY, position, message))) return err;
    }
    // The field is written before the control is told, so its handler already finds the new value
    // there. An error returned by the handler does not bring the old value back.
    if (info.fl & PF_fSetData) storeField(hctl, info, data);
    if (info.fl & PF_fSetMsg) {
        clearError();
        return ERR(callControlProc(hctl, VBM_SETPROPERTY, position, message));
    }
    return 0;
}

ERR getPropertyAt(HCTL hctl, unsigned position, const LONG* index, LONG_PTR* out) {
    const PropertyEntry* entry = entryAt(hctl, position);
    if (!entry || !out) return ERR_INVALIDPROPVALUE;
    if (entry->standardNumber >= 0) {
        if (index) return ERR_INVALIDPROPARRAYINDEX;
        return getStandardValue(hctl, unsigned(entry->standardNumber), out);
    }
    const PROPINFO& info = *entry->info;
    bool isArray = (info.fl & PF_fPropArray) != 0;
    if (isArray != (index != nullptr)) return ERR_INVALIDPROPARRAYINDEX;
    // When a property has both get flags, the field wins and the control is not asked.
    if (info.fl & PF_fGetData) {
        *out = loadField(hctl, info);
        return 0;
    }
    if (!(info.fl & PF_fGetMsg)) return ERR_PROPWRITEONLY;
    clearError();
    if (isArray) {
        DATASTRUCT ds;
        ds.index[0] = *index;
        ERR err = ERR(callControlProc(hctl, VBM_GETPROPERTY, position, LPARAM(&ds)));
        if (!err) *out = ds.data;
        return err;
    }
    // The control writes into a local, so a failed get leaves the caller's *out untouched.
    LONG_PTR result = 0;
    ERR err = ERR(callControlProc(hctl, VBM_GETPROPERTY, position, LPARAM(&result)));
    if (!err) *out = result;
    return err;
}

void storeDefaults(HCTL hctl) {
    for (const PropertyEntry& p : hctl->model->properties) {
        if (p.standardNumber >= 0) continue;
        const PROPINFO& info = *p.info;
        // A property handled purely by messages has no field of its own, so its offset must not be
        // written through.
        if (!(info.fl & (PF_fSetData | PF_fGetData)) || (info.fl & PF_fNoInitDef)) continue;
        FLONG type = info.fl & PF_datatype;
        // For these types storeField would take dataDefault as a pointer or handle, not as a
        // number.
        if (type == DT_HSZ || type == DT_HLSTR || type == DT_PICTURE) continue; // null to begin with
        storeField(hctl, info, info.dataDefault);
    }
}

void releaseOwnResources(HCTL hctl) {
    for (const PropertyEntry& p : hctl->model->properties) {
        if (p.standardNumber >= 0) continue;
        const PROPINFO& info = *p.info;
        if (!(info.fl & (PF_fSetData | PF_fGetData))) continue;
        switch (info.fl & PF_datatype) {
        case DT_HSZ:
            // The field is set to null after the destroy, so a second call finds nothing to
            // release.
            if (HSZ s = readField<HSZ>(hctl, info)) VBDestroyHsz(s);
            writeField<HSZ>(hctl, info, HSZ());
            break;
        case DT_HLSTR:
            if (HLSTR s = readField<HLSTR>(hctl, info)) VBDestroyHlstr(s);
            writeField<HLSTR>(hctl, info, HLSTR());
            break;
        default: break; // pictures: the control releases the field's reference itself
        }
    }
}

} // namespace host::detail

using namespace host::detail;

extern "C" {

ERR VBSetControlProperty(HCTL hctl, USHORT iprop, LONG_PTR data) {
    return setPropertyAt(hctl, iprop, nullptr, data, SetBy::Control);
}

// pdata must have room for a whole LONG_PTR whatever the property's type, since even a DT_BOOL is
// written at that width. A string read from a field arrives as a new handle that the caller must
// destroy.
ERR VBGetControlProperty(HCTL hctl, USHORT iprop, LPVOID pdata) {
    return getPropertyAt(hctl, iprop, nullptr, static_cast<LONG_PTR*>(pdata));
}

ERR VBSetControlPropertyIndex(HCTL hctl, USHORT iprop, LONG index, LONG_PTR data) {
    return setPropertyAt(hctl, iprop, &index, data, SetBy::Control);
}

ERR VBGetControlPropertyIndex(HCTL hctl, USHORT iprop, LONG index, LPVOID pdata) {
    return getPropertyAt(hctl, iprop, &index, static_cast<LONG_PTR*>(pdata));
}

} // extern "C"

namespace host {

namespace {

constexpr ERR kTypeMismatch = 13;
constexpr ERR kPropertyNotFound = 422;

unsigned positionOrThrow(HCTL hctl, std::string_view name) {
    int position = propertyPosition(hctl, name);
    if (position < 0) throw HostError(kPropertyNotFound, standardErrorText(kPropertyNotFound));
    return unsigned(position);
}

// Takes over the string handles: they are destroyed once their text is copied, so the same data
// must not be converted twice.
Value fromData(FLONG type, LONG_PTR data) {
    switch (type) {
    case DT_HSZ: {
        HSZ hsz{DWORD(data)};
        std::string text = hszText(hsz);
        VBDestroyHsz(hsz);
        return text;
    }
    case DT_HLSTR: {
        HLSTR s{DWORD(data)};
        std::string text = hlstrText(s);
        VBDestroyHlstr(s);
        return text;
    }
    case DT_REAL: {
        float f;
        DWORD bits = DWORD(data);
        // The number is the float's bit pattern and not its value: 0x41400000 becomes 12.0.
        std::memcpy(&f, &bits, sizeof f);
        return double(f);
    }
    default: return std::int32_t(data);
    }
}

// HelpContextID belongs to every control: a model that does not name it has it kept here.
bool isOwnHelpContext(HCTL hctl, std::string_view name, const LONG* index) {
    return !index && equalNoCase(name, "HelpContextID") && propertyPosition(hctl, name) < 0;
}

long long numberOf(const Value& value) {
    if (auto* i = std::get_if<std::int32_t>(&value)) return *i;
    // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (auto* d = std::get_if<double>(&value)) return std::llround(*d);
    const std::string& s = std::get<std::string>(value);
    char* end = nullptr;
    const long long n = std::strtoll(s.c_str(), &end, 10);
    // The whole text must be a decimal integer: "12" passes, while "", "12abc" and "12.5" are a
    // type mismatch.
    if (s.empty() || *end) throw HostError(kTypeMismatch, "Type mismatch");
    return n;
}

Value get(HCTL hctl, std::string_view name, const LONG* index) {
    if (!isControl(hctl)) throw HostError(423, standardErrorText(423));
    // This must come before positionOrThrow, which would report the name as not found.
    if (isOwnHelpContext(hctl, name, index)) return std::int32_t(hctl->helpContext);
    unsigned position = positionOrThrow(hctl, name);
    LONG_PTR data = 0;
    if (ERR err = getPropertyAt(hctl, position, index, &data)) throwError(err);
    return fromData(hctl->model->properties[position].type(), data);
}

void set(HCTL hctl, std::string_view name, const LONG* index, const Value& value) {
    if (!isControl(hctl)) throw HostError(423, standardErrorText(423));
    if (isOwnHelpContext(hctl, name, index)) {
        hctl->helpContext = LONG(numberOf(value));
        return;
    }
    unsigned position = positionOrThrow(hctl, name);
    FLONG type = hctl->model->properties[position].type();
    ERR err = 0;
    if (type == DT_HSZ || type == DT_HLSTR) {
        std::string text;
        // Numbers are accepted for string properties: 5 becomes "5", while the double 1.5 becomes
        // "1.500000", as std::to_string writes six decimals.
        if (auto* s = std::get_if<std::string>(&value)) text = *s;
        else if (auto* i = std::get_if<std::int32_t>(&value)) text = std::to_string(*i);
        else text = std::to_string(std::get<double>(value));
        if (type == DT_HSZ) {
            err = setPropertyAt(hctl, position, index, LONG_PTR(text.c_str()));
        } else {
            HLSTR temporary;
            setHlstr(temporary, text);
            err = setPropertyAt(hctl, position, index, LONG_PTR(temporary.value()));
            // Our handle is destroyed on success and on error alike, as storeField keeps a copy;
            // err is therefore thrown only at the end.
            VBDestroyHlstr(temporary);
        }
    } else if (type == DT_REAL) {
        float f;
        if (auto* d = std::get_if<double>(&value)) f = float(*d);
        else if (auto* i = std::get_if<std::int32_t>(&value)) f = float(*i);
        else throw HostError(kTypeMismatch, "Type mismatch");
        DWORD bits;
        std::memcpy(&bits, &f, sizeof bits);
        err = setPropertyAt(hctl, position, index, LONG_PTR(bits));
    } else {
        LONG_PTR data = LONG_PTR(numberOf(value));
        // Brings a negative colour to its unsigned form, so -1 is passed on as 4294967295 and
        // checked and announced that way.
        if (type == DT_COLOR) data = LONG_PTR(std::int64_t(DWORD(data)));
        err = setPropertyAt(hctl, position, index, data);
    }
    if (err) throwError(err);
}

} // namespace

namespace {

std::string folded(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

// Programs name properties in their inner loops: the model keeps the positions by name, the
// first of two properties with one name winning as in its list.
int propertyPosition(HCTL hctl, std::string_view name) {
    if (!isControl(hctl)) return -1;
    ModelEntry& model = *hctl->model;
    // A repeat of the last name found, in the same spelling, skips both folding and lookup. The
    // memory belongs to the model, so controls of one model share it.
    if (model.lastPosition >= 0 && model.lastName == name) return model.lastPosition;
    // Built at the first lookup and then kept, so the property list must not be reordered
    // afterwards. emplace leaves an existing key alone, which is what lets the first of two equal
    // names win.
    if (model.positionByName.empty())
        for (std::size_t i = 0; i < model.properties.size(); ++i)
            model.positionByName.emplace(folded(model.properties[i].info->npszName), int(i));
    auto it = model.positionByName.find(folded(name));
    // An unknown name leaves the remembered one in place.
    if (it == model.positionByName.end()) return -1;
    model.lastName = name;
    model.lastPosition = it->second;
    return it->second;
}

Value getProperty(HCTL hctl, std::string_view name) { return get(hctl, name, nullptr); }
Value getProperty(HCTL hctl, std::string_view name, LONG index) { return get(hctl, name, &index); }
void setProperty(HCTL hctl, std::string_view name, const Value& value) { set(hctl, name, nullptr, value); }
void setProperty(HCTL hctl, std::string_view name, LONG index, const Value& value) { set(hctl, name, &index, value); }

// Reads the model's default property, going through its name so that the usual lookup and error
// handling apply.
Value getValue(HCTL hctl) {
    if (!isControl(hctl) || hctl->model->properties.empty()) throw HostError(423, standardErrorText(423));
    return getProperty(hctl, hctl->model->properties[hctl->model->model->nDefProp].info->npszName);
}

void setValue(HCTL hctl, const Value& value) {
    if (!isControl(hctl) || hctl->model->properties.empty()) throw HostError(423, standardErrorText(423));
    setProperty(hctl, hctl->model->properties[hctl->model->model->nDefProp].info->npszName, value);
}

} // namespace host
