#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "batch/calc_report.h"
#include "batch/report.h"
#include "platform/errors.h"
#include "platform/locale_info.h"

namespace kelvora::calc {

namespace {

// A4 in points, and the text block inside the margins.
constexpr double kPageWidth = 595.276;
constexpr double kPageHeight = 841.89;
constexpr double kLeft = 56.0;
constexpr double kRight = kPageWidth - 56.0;
constexpr double kTop = 66.0;
constexpr double kBottom = kPageHeight - 62.0;
constexpr double kWidth = kRight - kLeft;

struct Rgb {
  double r = 0.0, g = 0.0, b = 0.0;
};

Rgb Color(const std::string& hex) {
  unsigned r = 0, g = 0, b = 0;
  if (hex.size() == 7 && std::sscanf(hex.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) {
    return {r / 255.0, g / 255.0, b / 255.0};
  }
  return {};
}

void SetColor(cairo_t* cr, const std::string& hex) {
  const Rgb c = Color(hex);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

using Draw = std::function<void(cairo_t*)>;

class PdfWriter {
 public:
  explicit PdfWriter(const Document& d) : d_(d) {
    surface_ = cairo_pdf_surface_create_for_stream(Append, &bytes_, kPageWidth, kPageHeight);
    cr_ = cairo_create(surface_);
    pango_ = pango_cairo_create_context(cr_);
    // Points are the surface's units; unhinted metrics lay the text out the
    // same whatever the display.
    pango_cairo_context_set_resolution(pango_, 72.0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_, options);
    cairo_font_options_destroy(options);
  }
  ~PdfWriter() {
    g_object_unref(pango_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  std::string Write() {
    if (!d_.isoDate.empty()) {
      cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, d_.isoDate.c_str());
      cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, d_.isoDate.c_str());
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, d_.title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "kelvora-batch");
    Cover();
    Contents();
    sectionPage_.assign(d_.sections.size(), 0);
    NewPage();
    for (std::size_t i = 0; i < d_.sections.size(); ++i) SectionOut(i);
    Render();
    cairo_surface_finish(surface_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      throw Error(std::string("Cannot write the PDF report: ") +
                  cairo_status_to_string(cairo_surface_status(surface_)));
    }
    return bytes_;
  }

 private:
  using Layout = std::shared_ptr<PangoLayout>;

  Layout Text(const std::string& text, double size, bool bold, double width = -1.0,
              PangoAlignment align = PANGO_ALIGN_LEFT) const {
    PangoLayout* layout = pango_layout_new(pango_);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFontFamily);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (width > 0.0) {
      pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, align);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return Layout(layout, g_object_unref);
  }
  static double Height(const Layout& l) {
    int w = 0, h = 0;
    pango_layout_get_size(l.get(), &w, &h);
    return static_cast<double>(h) / PANGO_SCALE;
  }
  static double Width(const Layout& l) {
    int w = 0, h = 0;
    pango_layout_get_size(l.get(), &w, &h);
    return static_cast<double>(w) / PANGO_SCALE;
  }
  // Draws `l` with its top left corner at (x, y) in `color`, on the page
  // being laid out.
  void Put(const Layout& l, double x, double y, const std::string& color = "#000000") {
    pages_.back().push_back([l, x, y, color](cairo_t* cr) {
      SetColor(cr, color);
      cairo_move_to(cr, x, y);
      pango_cairo_show_layout(cr, l.get());
    });
  }
  void Rule(double x0, double y0, double x1, double y1, double width, const std::string& color) {
    pages_.back().push_back([=](cairo_t* cr) {
      SetColor(cr, color);
      cairo_set_line_width(cr, width);
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
      cairo_stroke(cr);
    });
  }
  void Fill(double x, double y, double w, double h, const std::string& color) {
    pages_.back().push_back([=](cairo_t* cr) {
      SetColor(cr, color);
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
    });
  }

  void NewPage() {
    pages_.emplace_back();
    y_ = kTop;
  }
  // Starts a new page unless `height` fits below the current position.
  void Need(double height) {
    if (y_ + height > kBottom && y_ > kTop) NewPage();
  }

  void Cover() {
    NewPage();
    double y = 220.0;
    const Layout title = Text(d_.title, 22.0, true, kWidth, PANGO_ALIGN_CENTER);
    Put(title, kLeft, y);
    y += Height(title) + 12.0;
    const Layout sub = Text(d_.subtitle, 15.0, false, kWidth, PANGO_ALIGN_CENTER);
    Put(sub, kLeft, y);
    y += Height(sub) + 60.0;
    for (const auto& [label, value] : d_.cover) {
      const Layout l = Text(label, 10.5, true, 110.0, PANGO_ALIGN_RIGHT);
      const Layout v = Text(value, 10.5, false, 280.0);
      Put(l, kLeft + 20.0, y);
      Put(v, kLeft + 145.0, y);
      y += std::max(Height(l), Height(v)) + 6.0;
    }
  }

  void Contents() {
    NewPage();
    const Layout head = Text(d_.contentsTitle, 14.0, true);
    Put(head, kLeft, y_);
    y_ += Height(head) + 10.0;
    for (std::size_t i = 0; i < d_.sections.size(); ++i) {
      const Section& s = d_.sections[i];
      const double indent = s.level == 1 ? 0.0 : 18.0;
      const Layout entry = Text(s.number + "  " + s.title, s.level == 1 ? 10.5 : 9.5, s.level == 1, kWidth - 60.0);
      Need(Height(entry) + 4.0);
      Put(entry, kLeft + indent, y_);
      // The page number is known once every section is laid out.
      const double y = y_;
      pages_.back().push_back([this, i, y, size = s.level == 1 ? 10.5 : 9.5](cairo_t* cr) {
        const Layout number = Text(std::to_string(sectionPage_[i]), size, false, 40.0, PANGO_ALIGN_RIGHT);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, kRight - 40.0, y);
        pango_cairo_show_layout(cr, number.get());
      });
      y_ += Height(entry) + 4.0;
    }
  }

  void SectionOut(std::size_t index) {
    const Section& s = d_.sections[index];
    const Layout head = Text(s.number + "  " + s.title, s.level == 1 ? 13.0 : 11.0, true, kWidth);
    // A heading keeps with the start of what follows it.
    if (s.level == 1 && index > 0) y_ += 10.0;
    Need(Height(head) + 90.0);
    sectionPage_[index] = static_cast<int>(pages_.size());
    outline_.push_back({index, static_cast<int>(pages_.size()), y_});
    Put(head, kLeft, y_, "#1f4e9c");
    y_ += Height(head) + 2.0;
    if (s.level == 1) Rule(kLeft, y_, kRight, y_, 0.6, "#1f4e9c");
    y_ += 6.0;
    for (const Block& b : s.blocks) {
      switch (b.kind) {
        case Block::Kind::Paragraph:
          Paragraph(b);
          break;
        case Block::Kind::Table:
          TableOut(b.table);
          break;
        case Block::Kind::Figure:
          FigureOut(b);
          break;
      }
    }
  }

  void Paragraph(const Block& b) {
    const Layout l = Text(b.text, b.tone == Tone::Note ? 8.5 : 9.5, b.tone == Tone::Fail, kWidth);
    Need(Height(l) + 4.0);
    Put(l, kLeft, y_,
        b.tone == Tone::Pass   ? "#1e7b34"
        : b.tone == Tone::Fail ? "#b0261b"
        : b.tone == Tone::Note ? "#555555"
                               : "#000000");
    y_ += Height(l) + 5.0;
  }

  std::vector<double> ColumnWidths(const Table& t) const {
    const std::size_t n = t.header.size();
    std::vector<double> natural(n, 0.0);
    for (std::size_t c = 0; c < n; ++c) {
      natural[c] = Width(Text(t.header[c], 8.0, true)) + 8.0;
      for (const auto& row : t.rows) {
        if (c < row.size()) natural[c] = std::max(natural[c], Width(Text(row[c], 8.0, false)) + 8.0);
      }
    }
    double sum = 0.0;
    for (double w : natural) sum += w;
    if (sum <= kWidth) {
      for (double& w : natural) w *= kWidth / sum;
      return natural;
    }
    return NoWordBroken(t, Narrowed(t, natural, sum));
  }

  // The widths of a table wider than the page: the numbers keep their width
  // (up to their share), the texts share the rest by their given weights.
  std::vector<double> Narrowed(const Table& t, const std::vector<double>& natural, double sum) const {
    const std::size_t n = natural.size();
    double numbers = 0.0, weights = 0.0;
    for (std::size_t c = 0; c < n; ++c) {
      if (c > 0 && t.leftAligned[c]) {
        weights += t.widths[c];
      } else {
        numbers += natural[c];
      }
    }
    std::vector<double> widths = natural;
    if (weights > 0.0 && numbers < kWidth * 0.7) {
      for (std::size_t c = 1; c < n; ++c) {
        if (t.leftAligned[c]) widths[c] = (kWidth - numbers) * t.widths[c] / weights;
      }
    } else {
      for (double& w : widths) w *= kWidth / sum;
    }
    return widths;
  }

  // Each column at least as wide as its widest word (a header's in bold), the
  // width it takes taken from the columns wider than theirs, so that a line
  // breaks between words and never inside one. A Chinese character is a word
  // of its own: Chinese text breaks between any two.
  std::vector<double> NoWordBroken(const Table& t, std::vector<double> widths) const {
    const std::size_t n = widths.size();
    std::vector<double> least(n, 0.0);
    const auto widestWord = [this](const std::string& text, bool bold) {
      double widest = 0.0;
      std::string word;
      const auto close = [&] {
        if (!word.empty()) widest = std::max(widest, Width(Text(word, 8.0, bold)));
        word.clear();
      };
      for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == ' ') {
          close();
        } else if (lead >= 0xE3 && lead <= 0xEF && i + 2 < text.size()) {
          close();
          word = text.substr(i, 3);
          close();
          i += 2;
        } else {
          word += text[i];
        }
      }
      close();
      return widest + 8.0;
    };
    for (std::size_t c = 0; c < n; ++c) {
      least[c] = widestWord(t.header[c], true);
      for (const auto& row : t.rows) {
        if (c < row.size()) least[c] = std::max(least[c], widestWord(row[c], false));
      }
    }
    double short_ = 0.0, spare = 0.0;
    for (std::size_t c = 0; c < n; ++c) {
      if (widths[c] < least[c]) {
        short_ += least[c] - widths[c];
      } else {
        spare += widths[c] - least[c];
      }
    }
    if (short_ <= 0.0 || spare <= 0.0) return widths;
    const double take = std::min(1.0, short_ / spare);
    for (std::size_t c = 0; c < n; ++c) {
      widths[c] = widths[c] < least[c] ? least[c] : widths[c] - (widths[c] - least[c]) * take;
    }
    return widths;
  }

  // One row's cells laid out in their columns; the row's height.
  double RowLayouts(const std::vector<std::string>& cells, const Table& t, const std::vector<double>& widths,
                    bool header, std::vector<Layout>& out) const {
    double height = 0.0;
    out.clear();
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const bool left = header || c == 0 || t.leftAligned[c];
      out.push_back(Text(c < cells.size() ? cells[c] : "", 8.0, header, widths[c] - 6.0,
                         header ? PANGO_ALIGN_CENTER
                         : left ? PANGO_ALIGN_LEFT
                                : PANGO_ALIGN_RIGHT));
      height = std::max(height, Height(out.back()));
    }
    return height + 4.0;
  }

  void RowOut(const std::vector<Layout>& cells, const std::vector<double>& widths, double height,
              const std::string& background, const std::string& color) {
    if (!background.empty()) Fill(kLeft, y_, kWidth, height, background);
    double x = kLeft;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      Put(cells[c], x + 3.0, y_ + 2.0, color);
      x += widths[c];
    }
    pages_.back().push_back([widths, height, y = y_](cairo_t* cr) {
      cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
      cairo_set_line_width(cr, 0.5);
      double left = kLeft;
      for (double w : widths) {
        cairo_rectangle(cr, left, y, w, height);
        left += w;
      }
      cairo_stroke(cr);
    });
    y_ += height;
  }

  void TableOut(const Table& t) {
    const std::vector<double> widths = ColumnWidths(t);
    std::vector<Layout> head;
    const double headHeight = RowLayouts(t.header, t, widths, true, head);
    const Layout caption = Text(t.caption, 9.0, true, kWidth);
    const Layout continued =
        Text(t.caption + (d_.language == Language::Zh ? "（续）" : " (continued)"), 9.0, true, kWidth);
    std::vector<std::vector<Layout>> rows(t.rows.size());
    std::vector<double> heights(t.rows.size());
    for (std::size_t r = 0; r < t.rows.size(); ++r) heights[r] = RowLayouts(t.rows[r], t, widths, false, rows[r]);
    y_ += 4.0;
    Need(Height(caption) + headHeight + (heights.empty() ? 0.0 : heights[0]) + 4.0);
    Put(caption, kLeft, y_);
    y_ += Height(caption) + 3.0;
    RowOut(head, widths, headHeight, "#e8eef8", "#000000");
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (y_ + heights[r] > kBottom) {
        // The table goes on on the next page under its header again.
        NewPage();
        Put(continued, kLeft, y_);
        y_ += Height(continued) + 3.0;
        RowOut(head, widths, headHeight, "#e8eef8", "#000000");
      }
      const bool fails = r < t.failing.size() && t.failing[r];
      RowOut(rows[r], widths, heights[r], fails ? "#fbe3e0" : "", fails ? "#8b1a10" : "#000000");
    }
    y_ += 8.0;
  }

  void FigureOut(const Block& b) {
    const Figure& f = b.figure;
    const double scale = std::min(1.0, kWidth / f.width);
    const Layout caption = Text(b.text, 9.0, true, kWidth, PANGO_ALIGN_CENTER);
    const double height = f.height * scale + Height(caption) + 10.0;
    Need(height);
    const double x = kLeft + (kWidth - f.width * scale) / 2.0;
    const double y = y_;
    pages_.back().push_back([this, &f, x, y, scale](cairo_t* cr) {
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, scale, scale);
      DrawFigure(cr, f);
      cairo_restore(cr);
    });
    y_ += f.height * scale + 4.0;
    Put(caption, kLeft, y_);
    y_ += Height(caption) + 8.0;
  }

  void DrawFigure(cairo_t* cr, const Figure& f) const {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const FigPath& p : f.paths) {
      if (p.points.empty()) continue;
      cairo_new_path(cr);
      cairo_move_to(cr, p.points[0].x, p.points[0].y);
      for (std::size_t i = 1; i < p.points.size(); ++i) cairo_line_to(cr, p.points[i].x, p.points[i].y);
      if (p.closed) cairo_close_path(cr);
      if (!p.fill.empty()) {
        SetColor(cr, p.fill);
        cairo_fill_preserve(cr);
      }
      if (!p.stroke.empty()) {
        const double dash[] = {4.0, 2.0};
        cairo_set_dash(cr, dash, p.dashed ? 2 : 0, 0.0);
        SetColor(cr, p.stroke);
        cairo_set_line_width(cr, p.width);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0.0);
      }
      cairo_new_path(cr);
    }
    for (const FigCircle& c : f.circles) {
      SetColor(cr, c.fill);
      cairo_new_path(cr);
      cairo_arc(cr, c.centre.x, c.centre.y, c.radius, 0.0, 2.0 * M_PI);
      cairo_fill(cr);
    }
    for (const FigText& t : f.texts) {
      const Layout l = Text(t.text, t.size, false);
      const double baseline = static_cast<double>(pango_layout_get_baseline(l.get())) / PANGO_SCALE;
      const double w = Width(l);
      const double dx = t.anchor == Anchor::Middle ? -w / 2.0 : t.anchor == Anchor::End ? -w : 0.0;
      cairo_save(cr);
      cairo_translate(cr, t.at.x, t.at.y);
      if (t.vertical) cairo_rotate(cr, -M_PI / 2.0);
      SetColor(cr, t.color);
      cairo_move_to(cr, dx, -baseline);
      pango_cairo_show_layout(cr, l.get());
      cairo_restore(cr);
    }
  }

  // Every page with the title at the top and its number at the foot; the
  // cover has neither.
  void Render() {
    const int count = static_cast<int>(pages_.size());
    for (int p = 0; p < count; ++p) {
      for (const Draw& draw : pages_[static_cast<std::size_t>(p)]) draw(cr_);
      if (p > 0) {
        const Layout title = Text(d_.title, 8.0, false, kWidth * 0.7);
        const Layout sub = Text(d_.subtitle, 8.0, false, kWidth * 0.3, PANGO_ALIGN_RIGHT);
        SetColor(cr_, "#555555");
        cairo_move_to(cr_, kLeft, 38.0);
        pango_cairo_show_layout(cr_, title.get());
        cairo_move_to(cr_, kLeft + kWidth * 0.7, 38.0);
        pango_cairo_show_layout(cr_, sub.get());
        cairo_set_line_width(cr_, 0.5);
        cairo_move_to(cr_, kLeft, 52.0);
        cairo_line_to(cr_, kRight, 52.0);
        cairo_stroke(cr_);
        char text[128];
        std::snprintf(text, sizeof text, d_.pageText.c_str(), p + 1, count);
        const Layout number = Text(text, 8.0, false, kWidth, PANGO_ALIGN_CENTER);
        cairo_move_to(cr_, kLeft, kPageHeight - 40.0);
        pango_cairo_show_layout(cr_, number.get());
      }
      cairo_show_page(cr_);
    }
    int parent = CAIRO_PDF_OUTLINE_ROOT;
    for (const auto& [index, page, y] : outline_) {
      const Section& s = d_.sections[index];
      const std::string name = s.number + " " + s.title;
      // Cairo reads the destination's numbers with a full stop.
      const std::string link = "page=" + std::to_string(page) + " pos=[" + Fixed(kLeft, 1) + " " + Fixed(y, 1) + "]";
      const int id =
          cairo_pdf_surface_add_outline(surface_, s.level == 1 ? CAIRO_PDF_OUTLINE_ROOT : parent, name.c_str(),
                                        link.c_str(), static_cast<cairo_pdf_outline_flags_t>(0));
      if (s.level == 1) parent = id;
    }
  }

  struct OutlineEntry {
    std::size_t index;
    int page;
    double y;
  };

  const Document& d_;
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoContext* pango_ = nullptr;
  std::vector<std::vector<Draw>> pages_;
  std::vector<int> sectionPage_;
  std::vector<OutlineEntry> outline_;
  double y_ = kTop;
};

}  // namespace

std::string PdfReport(const Document& document) {
  // Cairo reads the numbers of the outline's destinations with strtod, which
  // under a locale with a decimal comma stops at the full stop and refuses
  // the whole tag; the PDF's own numbers are the C locale's in any case.
  const ClassicNumbers numbers;
  return PdfWriter(document).Write();
}

}  // namespace kelvora::calc
