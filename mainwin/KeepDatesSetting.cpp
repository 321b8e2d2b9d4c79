#include "mainwin/KeepDatesSetting.h"

#include "mainwin/SettingsFile.h"

namespace
{
const char* const kKey = "/Conversion/KeepOriginalDates";
}

bool KeepOriginalDates()
{
    return OpenSettingsFile()->ReadBool(kKey, true);
}

void SetKeepOriginalDates(bool keep)
{
    std::unique_ptr<wxFileConfig> config = OpenSettingsFile();
    config->Write(kKey, keep);
    config->Flush();
}
