// gen_images: draws every picture of Vantrik from code into a folder of BMP files.
// Usage: gen_images OUT_DIR [--sheet SHEET.bmp]
//        gen_images --icons ICON_DIR   (the desktop and window icons, apart from the catalogue)
#include <cstdio>
#include <string>
#include <vector>

#include "bmp.h"
#include "catalogue.h"
#include "icon.h"
#include "sheet.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icons") return write_icons(argv[2]) ? 0 : 1;
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s OUT_DIR [--sheet SHEET.bmp] | --icons ICON_DIR\n", argv[0]);
    return 2;
  }
  const std::string out_dir = argv[1];
  std::vector<Image> pictures;
  for (const Picture& p : catalogue()) {
    Image image = p.draw();
    if (p.width != 0 && (image.width != p.width || image.height != p.height)) {
      std::fprintf(stderr, "%.*s is %dx%d, the game wants %dx%d\n", static_cast<int>(p.name.size()),
                   p.name.data(), image.width, image.height, p.width, p.height);
      return 1;
    }
    const std::string path = out_dir + "/" + std::string(p.name) + ".bmp";
    if (!write_bmp(image, path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    pictures.push_back(std::move(image));
  }
  if (argc == 4) {
    if (std::string(argv[2]) != "--sheet" || !write_bmp(draw_contact_sheet(pictures), argv[3])) {
      std::fprintf(stderr, "cannot write the contact sheet %s\n", argv[3]);
      return 1;
    }
  }
  return 0;
}
