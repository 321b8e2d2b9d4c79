#include "runner/FileDates.h"

#include <fcntl.h>
#include <sys/stat.h>

bool CopyFileTimes(const wxString& source, const wxString& target)
{
    struct stat from;
    if (stat(source.fn_str(), &from) != 0)
        return false;
    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    // The output is a file just named by this program: a link put in its
    // place is not followed.
    return utimensat(AT_FDCWD, target.fn_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
