#pragma once
// The comparator of the object list's sort.

class TObiektSK;

// -1, 0 or 1 by the three sort keys of the catalogue's object store; each object is keyed by its
// own module, so objects of different modules compare consistently.
int CompareObjectsBySortKeys(const TObiektSK &a, const TObiektSK &b);
