/*
 * Answers the panes' shared requests by asking process-wide singletons anew on each call, and
 * turns their std::overflow_error into an empty path, a null pointer or no action.
 */
#include "merovast/panes/PaneSupport.h"

#include "corestone/services/VorlinComAppDataDir.h"
#include "formwell/model/vlSingleton.h"
#include "merovast/doc/MerovastDoc.h"
#include "stagehand/ui/ICmd4UI.h"

#include <stdexcept>

namespace panes {

QString SettingsFilePath()
{
    try {
        return myfile::CVorlinComAppDataDir::Singleton().GetDir() + QStringLiteral("/Merovast.ini");
    } catch (const std::overflow_error&) {
        return QString();
    }
}

void MarkDocModified()
{
    try {
        // static_cast checks nothing at run time, so the slot must hold an object of exactly this
        // type.
        static_cast<CMerovastDoc*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_DOC))->SetModifiedFlag(true);
    } catch (const std::overflow_error&) {
    }
}

ICmd4UI* Cmd4UI()
{
    try {
        return static_cast<ICmd4UI*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_CMD4UI));
    } catch (const std::overflow_error&) {
        return nullptr;
    }
}

} // namespace panes
