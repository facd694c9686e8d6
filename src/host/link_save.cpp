// The hand-over of the link file's writer from the start-up to the places and
// the death check that change what the file carries.
#include "host/link_save.h"

namespace {
LinkFileWriter link_writer = nullptr;
}  // namespace

void SetLinkFileWriter(LinkFileWriter writer) { link_writer = writer; }

bool SaveLinkFile() { return link_writer == nullptr || link_writer(); }
