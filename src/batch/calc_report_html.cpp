#include "batch/calc_report.h"
#include "batch/calc_report_chart.h"
#include "files/xml_text.h"

namespace kelvora::calc {

namespace {

// Screen and print rules: A4 pages, table headers repeated on every printed
// page, no figure or table row split.
constexpr const char* kStyle = R"(
body { font-family: "WenQuanYi Micro Hei", sans-serif; font-size: 10pt; color: #000; max-width: 180mm; margin: 1em auto; }
h1 { font-size: 18pt; text-align: center; margin-bottom: 0.2em; }
p.subtitle { text-align: center; font-size: 13pt; margin-top: 0; }
h2 { font-size: 13pt; border-bottom: 1px solid #1f4e9c; margin-top: 1.4em; }
h3 { font-size: 11pt; margin-top: 1em; }
table { border-collapse: collapse; margin: 0.6em 0; width: 100%; font-size: 8.5pt; }
caption { caption-side: top; text-align: left; font-weight: bold; padding-bottom: 0.2em; }
th, td { border: 1px solid #999; padding: 1px 4px; }
th { background: #e8eef8; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
tr.fail td { background: #fbe3e0; color: #8b1a10; }
table.cover { width: auto; margin: 1em auto; font-size: 10pt; }
table.cover td { border: none; padding: 2px 8px; }
p.pass { color: #1e7b34; }
p.fail { color: #b0261b; font-weight: bold; }
p.note { color: #555; font-size: 9pt; }
div.figure { margin: 0.8em 0; text-align: center; page-break-inside: avoid; }
div.figure p { font-weight: bold; margin: 0.2em 0; }
nav ol { list-style: none; padding-left: 0; }
nav li.l2 { padding-left: 1.5em; }
@page { size: A4; margin: 18mm 16mm; }
@media print {
  body { max-width: none; margin: 0; }
  h2 { page-break-after: avoid; }
  thead { display: table-header-group; }
  tr { page-break-inside: avoid; }
  nav { page-break-after: always; }
}
)";

std::string Id(const Section& s) { return "s" + s.number; }

void Html(std::string& out, const Table& t) {
  out += "<table>\n<caption>" + XmlEscaped(t.caption) + "</caption>\n<thead><tr>";
  for (const std::string& h : t.header) out += "<th>" + XmlEscaped(h) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    out += r < t.failing.size() && t.failing[r] ? "<tr class=\"fail\">" : "<tr>";
    for (std::size_t c = 0; c < t.rows[r].size(); ++c) {
      const bool left = c == 0 || (c < t.leftAligned.size() && t.leftAligned[c]);
      out += (left ? "<td>" : "<td class=\"n\">") + XmlEscaped(t.rows[r][c]) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

}  // namespace

std::string HtmlReport(const Document& d) {
  const std::string lang = d.language == Language::Zh ? "zh-CN" : "en";
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n";
  out += "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"" + lang + "\" xml:lang=\"" + lang + "\">\n<head>\n";
  out += "<meta charset=\"UTF-8\"/>\n<title>" + XmlEscaped(d.title) + "</title>\n<style>" + kStyle + "</style>\n";
  out += "</head>\n<body>\n<h1>" + XmlEscaped(d.title) + "</h1>\n<p class=\"subtitle\">" + XmlEscaped(d.subtitle) +
         "</p>\n<table class=\"cover\">\n";
  for (const auto& [label, value] : d.cover) {
    out += "<tr><td>" + XmlEscaped(label) + "</td><td>" + XmlEscaped(value) + "</td></tr>\n";
  }
  out += "</table>\n<nav>\n<h2>" + XmlEscaped(d.contentsTitle) + "</h2>\n<ol>\n";
  for (const Section& s : d.sections) {
    out += std::string("<li class=\"l") + (s.level == 1 ? "1" : "2") + "\"><a href=\"#" + Id(s) + "\">" + s.number +
           "  " + XmlEscaped(s.title) + "</a></li>\n";
  }
  out += "</ol>\n</nav>\n";
  for (const Section& s : d.sections) {
    const std::string tag = s.level == 1 ? "h2" : "h3";
    out += "<" + tag + " id=\"" + Id(s) + "\">" + s.number + "  " + XmlEscaped(s.title) + "</" + tag + ">\n";
    for (const Block& b : s.blocks) {
      switch (b.kind) {
        case Block::Kind::Paragraph: {
          const char* cls = b.tone == Tone::Pass   ? " class=\"pass\""
                            : b.tone == Tone::Fail ? " class=\"fail\""
                            : b.tone == Tone::Note ? " class=\"note\""
                                                   : "";
          out += std::string("<p") + cls + ">" + XmlEscaped(b.text) + "</p>\n";
          break;
        }
        case Block::Kind::Table:
          Html(out, b.table);
          break;
        case Block::Kind::Figure:
          out += "<div class=\"figure\">\n" + FigureSvg(b.figure) + "\n<p>" + XmlEscaped(b.text) + "</p>\n</div>\n";
          break;
      }
    }
  }
  return out + "</body>\n</html>\n";
}

}  // namespace kelvora::calc
