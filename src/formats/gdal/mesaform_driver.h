// The GDAL driver "Mesaform", which reads and writes our own documents as one band of 32-bit floats: the raw posts,
// with the coordinate system's georeference and the elevation mapping's unit, scale and offset.
#pragma once

namespace quorin {

// Once is enough; later calls do nothing.
void register_mesaform_driver();

}  // namespace quorin
