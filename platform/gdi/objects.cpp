#include "gdi/objects.h"

namespace gdi {

platform::HandleTable<GdiObject>& objects() {
    static platform::HandleTable<GdiObject> table("GDI object");
    return table;
}

platform::HandleTable<DeviceContext>& deviceContexts() {
    static platform::HandleTable<DeviceContext> table("device context");
    return table;
}

} // namespace gdi
