/*
 * Collects the value after each filter option, moves crop filters to the front, and rebuilds the
 * vector with one joined option where the first filter option stood.
 */
#include "runner/FilterChain.h"

#include <algorithm>

namespace
{
bool IsFilterOption(const wxString& text)
{
    return text == "-vf" || text == "-filter_complex";
}
}

ArgVector JoinVideoFilters(const ArgVector& args)
{
    std::vector<Arg> filters;
    bool complex = false;
    // Stopping one short leaves a trailing filter option that has no value uncollected; the
    // rebuild copies it as an ordinary word.
    for (size_t i = 0; i + 1 < args.size(); ++i)
    {
        if (IsFilterOption(args[i].text))
        {
            complex = complex || args[i].text == "-filter_complex";
            filters.push_back(args[++i]);
        }
    }
    if (filters.size() < 2)
        return args;

    // A measured crop describes the source picture: it comes before anything
    // that scales the picture or draws on it.
    std::stable_partition(filters.begin(), filters.end(),
                          [](const Arg& f) { return f.text.StartsWith("crop="); });
    Arg joined;
    for (const Arg& f : filters)
    {
        // "-vf scale=640:-1 -vf crop=9:9:0:0" gives "crop=9:9:0:0,scale=640:-1"; the joined text
        // is quoted if any part was.
        joined.text += (joined.text.empty() ? "" : ",") + f.text;
        joined.quoted = joined.quoted || f.quoted;
    }

    ArgVector out;
    bool placed = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (IsFilterOption(args[i].text) && i + 1 < args.size())
        {
            ++i;
            if (!placed)
            {
                out.push_back({complex ? "-filter_complex" : "-vf", false});
                out.push_back(joined);
                placed = true;
            }
            continue;
        }
        out.push_back(args[i]);
    }
    return out;
}
