// The pictures and kerning files of the program's bitmap fonts, whose layout images/overlays/app_font.h describes.
#pragma once

#include <QByteArray>
#include <QImage>

QImage render_font_strip(int pixel_size);
QByteArray list_kerning_pairs(int pixel_size);
