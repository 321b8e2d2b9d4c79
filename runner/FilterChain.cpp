#include "runner/FilterChain.h"

ArgVector JoinVideoFilters(const ArgVector& args)
{
    size_t count = 0;
    bool complex = false;
    for (size_t i = 0; i + 1 < args.size(); ++i)
    {
        if (args[i].text == "-vf" || args[i].text == "-filter_complex")
        {
            ++count;
            complex = complex || args[i].text == "-filter_complex";
            ++i;
        }
    }
    if (count < 2)
        return args;

    ArgVector out;
    size_t merged = 0; // index in `out` of the joined option's value
    bool placed = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const bool isFilter = (args[i].text == "-vf" || args[i].text == "-filter_complex") &&
                              i + 1 < args.size();
        if (!isFilter)
        {
            out.push_back(args[i]);
            continue;
        }
        const Arg& value = args[++i];
        if (!placed)
        {
            out.push_back({complex ? "-filter_complex" : "-vf", false});
            out.push_back(value);
            merged = out.size() - 1;
            placed = true;
        }
        else
        {
            out[merged].text += "," + value.text;
            out[merged].quoted = out[merged].quoted || value.quoted;
        }
    }
    return out;
}
