// FFmpeg accepts one video filter graph per output stream: a second -vf
// silently replaces the first, and -vf together with -filter_complex is
// refused. The option strings may hold several (a preset's setdar, a size
// filter, embedded text, a crop, a logo overlay), so the conversion joins
// them into one chain, in the order they stand, except that a measured crop
// comes first: its values describe the source picture.
#pragma once

#include "runner/ArgVector.h"

// Every "-vf X" and "-filter_complex X" becomes one option at the place of
// the first: -filter_complex when one of them was, -vf otherwise; the
// filter texts are joined with "," (crops first). One filter or none:
// unchanged.
ArgVector JoinVideoFilters(const ArgVector& args);
