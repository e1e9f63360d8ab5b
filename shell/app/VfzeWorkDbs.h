// The land take's VFZE work database for its two users, which do not link it: the VFZE import and the work
// drawing's transfer of its take areas, each through the port its library declares.
#pragma once

#include <memory>

namespace tarvo {

class IVfzeWorkDb;
class TVfzeWorkDb;

// The import's database (VfzeImportPorts().NewVfzeWorkDb): the file's texts, an empty one null.
std::unique_ptr<IVfzeWorkDb> NewVfzeImportDb();
// The work drawing's database of its take areas (WorkGdsPorts().NewVfzeA).
std::unique_ptr<TVfzeWorkDb> NewVfzeDrawingDb();

} // namespace tarvo
