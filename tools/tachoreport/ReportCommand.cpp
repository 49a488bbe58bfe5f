/*
 * Runs the tachoreport command. Help and version are answered before any parsing. Parse then fills
 * Options, Expand turns the named files and folders into one sorted list without duplicates, and
 * every file is read into a single TimelineSet, compacted after each read. The finished set is
 * built into a report in the chosen zone, with the company header from two settings, and written
 * as text, CSV, JSON, HTML or PDF to standard output or the -o file. A file that fails to read is
 * named on standard error and makes the result 1 while the rest are still reported. A usage error,
 * nothing readable, an unwritable output or any other std::exception gives 2.
 */
#include "ReportCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "crypt/Settings.h"
#include "input/FileInput.h"
#include "pdf/PdfWriter.h"
#include "report/Writers.h"

namespace tachoreport {

using namespace corvane::analysis;

namespace {

constexpr const char* kUsage =
    "usage: tachoreport FILE... [--from DATE] [--to DATE] [--tz ZONE] [--lang en|de]\n"
    "                   [--format text|csv|json|html|pdf] [--working-time] [-o OUT]\n"
    "  FILE      driver card file, VU download or container; a folder reads every file in it\n"
    "  --from, --to  first and last day shown (YYYY-MM-DD, local dates)\n"
    "  --tz      time zone of the report (tzdata name), default the system's\n"
    "  --lang    language of the report, default en\n"
    "  --format  default text; pdf: A4 pages with the day charts\n"
    "  --working-time  add the working time of Directive 2002/15/EC\n"
    "  -o        output file, default standard output\n";

struct Options {
    std::vector<std::string> files;
    ReportOptions report;
    std::string zone;
    // When pdf is set, format keeps its last value but is not used for writing.
    ReportFormat format = ReportFormat::Text;
    bool pdf = false;  // A4 pages instead of one of the text formats
    std::optional<std::string> out;
};

// pdf is not a ReportFormat and yields nullopt; Parse recognises it separately.
std::optional<ReportFormat> FormatOf(const std::string& name) {
    if (name == "text") return ReportFormat::Text;
    if (name == "csv") return ReportFormat::Csv;
    if (name == "json") return ReportFormat::Json;
    if (name == "html") return ReportFormat::Html;
    return std::nullopt;
}

// Empty text on success, else what is wrong.
std::string Parse(const std::vector<std::string>& args, Options& o) {
    // Every argument longer than one character that starts with '-' takes the next argument as its
    // value, except --working-time. A lone "-" or any other argument is a file name.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--working-time") {
            o.report.workingTime = true;
        } else if (a.size() > 1 && a[0] == '-') {
            if (i + 1 >= args.size()) return a + " needs a value";
            const std::string& v = args[++i];
            if (a == "--from" || a == "--to") {
                // ParseDate rejects dates that do not exist; the tool tests expect 2024-02-30 to
                // end in exit 2.
                const auto date = ParseDate(v);
                if (!date) return a + ": not a date (YYYY-MM-DD): " + v;
                (a == "--from" ? o.report.from : o.report.to) = date;
            } else if (a == "--tz") {
                o.zone = v;
            } else if (a == "--lang") {
                if (v != "en" && v != "de") return "--lang must be en or de";
                o.report.language = v;
            } else if (a == "--format") {
                // Each --format resets pdf, so when several are given the last one wins, for
                // example "--format pdf --format csv" gives CSV.
                o.pdf = v == "pdf";
                const auto f = FormatOf(v);
                if (!f && !o.pdf) return "--format must be text, csv, json, html or pdf";
                if (f) o.format = *f;
            } else if (a == "-o") {
                o.out = v;
            } else {
                return "unknown option " + a;
            }
        } else {
            o.files.push_back(a);
        }
    }
    // A run with only options and no file is a usage error.
    if (o.files.empty()) return "no FILE given";
    return "";
}

// The files named, folders expanded to their regular files, in name order
// whatever the order given (where two files record the same time, the
// result must not depend on it). A name that cannot be resolved (a link to
// itself, a dangling link) is skipped with a warning.
std::vector<std::filesystem::path> Expand(const std::vector<std::string>& names, int& failed) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    // A warning marks the run as partly failed (exit 1) but does not stop it.
    auto warn = [&](const fs::path& p, const std::error_code& ec) {
        std::cerr << "tachoreport: " << p.string() << ": skipped: " << ec.message() << "\n";
        failed = 1;
    };
    for (const auto& name : names) {
        std::error_code ec;
        const fs::file_status status = fs::status(name, ec);
        // A missing name is kept whether or not status sets an error for it, so it fails later as
        // an unreadable file. Any other status error, such as a link to itself, is skipped with a
        // warning.
        if (ec && status.type() != fs::file_type::not_found) {
            warn(name, ec);
            continue;
        }
        // Anything that is not a directory, including a missing name, is passed on as a file.
        if (status.type() != fs::file_type::directory) {
            files.emplace_back(name);
            continue;
        }
        // Only regular files directly inside the folder are taken; subfolders are not entered. A
        // failed increment ends the loop and is warned about once the loop is done.
        for (fs::directory_iterator it(name, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code entryError;
            if (it->is_regular_file(entryError)) files.push_back(it->path());
            else if (entryError) warn(it->path(), entryError);
        }
        if (ec) warn(name, ec);
    }
    // Sorting makes the result independent of argument order, and unique drops paths that compare
    // equal, such as one file named twice in the same spelling.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

}  // namespace

int RunReport(const std::vector<std::string>& args) {
    // Every argument is scanned before Parse, so --help or --version wins even after an invalid
    // option or in the place of an option's value.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "tachoreport " << CORVANE_VERSION << "\n";
            return 0;
        }
    Options o;
    if (const std::string error = Parse(args, o); !error.empty()) {
        std::cerr << "tachoreport: " << error << "\n" << kUsage;
        return 2;
    }
    try {
        // The zone is built from --tz, where empty means the system default. An unknown zone ends
        // in the catch below with exit 2.
        const LocalZone zone(o.zone);
        // A missing setting leaves the header line empty.
        o.report.companyName = VYTachoData::modCrypt::detail::ReadSetting("CompanyName").value_or("");
        o.report.companyAddress = VYTachoData::modCrypt::detail::ReadSetting("CompanyAddress").value_or("");
        TimelineSet set;
        int failed = 0;
        std::size_t read = 0;
        for (const auto& file : Expand(o.files, failed)) {
            try {
                // Only InputError is caught per file; any other exception abandons the whole run
                // with exit 2.
                ReadDownloadFile(file, set);
                set.Compact();
                ++read;
            } catch (const InputError& e) {
                std::cerr << "tachoreport: " << e.what() << "\n";
                failed = 1;
            }
        }
        // If no file could be read the exit code is 2, even though each failure has already been
        // printed.
        if (read == 0) return 2;
        Report report = BuildReport(set.Finish(), zone, o.report);
        // Files() is read after Finish() and supplies the list of files the report shows.
        report.files = set.Files();
        auto write = [&](std::ostream& os) {
            if (o.pdf) WritePdf(report, zone, os);
            else WriteReport(o.format, report, zone, os);
        };
        if (!o.out) {
            write(std::cout);
            return failed;
        }
        // Binary mode writes the bytes unchanged on platforms that translate text-mode newlines.
        std::ofstream out(*o.out, std::ios::binary);
        write(out);
        // close flushes the stream, so write errors that only surface on the flush are caught by
        // the check below.
        out.close();
        if (!out) {
            std::cerr << "tachoreport: cannot write " << *o.out << "\n";
            return 2;
        }
        return failed;
    } catch (const std::exception& e) {
        std::cerr << "tachoreport: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace tachoreport
