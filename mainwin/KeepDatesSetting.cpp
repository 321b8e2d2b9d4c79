/*
 * Both calls pass straight through to the shared configuration singleton.
 */
#include "mainwin/KeepDatesSetting.h"

#include "app/Configuration.h"

bool KeepOriginalDates()
{
    return Configuration::Get().KeepOriginalDates();
}

void SetKeepOriginalDates(bool keep)
{
    Configuration::Get().SetKeepOriginalDates(keep);
}
