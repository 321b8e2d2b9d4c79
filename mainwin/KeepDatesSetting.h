// "Keep original dates": whether a converted file takes its source's
// modification time. On unless the user turned it off; kept in the user's
// configuration folder across starts.
#pragma once

bool KeepOriginalDates();
void SetKeepOriginalDates(bool keep);
