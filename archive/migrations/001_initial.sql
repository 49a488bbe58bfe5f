-- The archive's first schema. Written once for both databases: {id} and
-- {blob} stand for the auto-numbered key and the byte-string type of each.
-- Times are seconds since 1970-01-01 00:00 UTC; days are their UTC midnights.

-- Every file, byte-exact, once: its SHA-256 (hex) is its identity.
CREATE TABLE content (
    sha256 TEXT PRIMARY KEY,
    data {blob} NOT NULL
);

-- One row per imported download.
CREATE TABLE download (
    id {id},
    sha256 TEXT NOT NULL UNIQUE REFERENCES content (sha256),
    size BIGINT NOT NULL,
    kind TEXT NOT NULL,               -- 'card' or 'vu'
    generation INTEGER NOT NULL,
    subject TEXT NOT NULL,            -- card number, or the vehicle's VIN
    download_time BIGINT NOT NULL,
    cover_begin BIGINT,               -- first and last day the download covers whole
    cover_end BIGINT,
    day_digests TEXT NOT NULL,        -- "day:digest ..." of each covered day
    parts TEXT NOT NULL,              -- the TREPs or EFs it holds
    verification TEXT NOT NULL,       -- JSON: signature result per block or EF, root used
    exit_class INTEGER NOT NULL,      -- 0 verified, 1 with faults (as tachodump exits)
    source TEXT NOT NULL,             -- station and path it came from
    imported_at BIGINT NOT NULL
);
CREATE INDEX download_by_subject ON download (subject, download_time);

CREATE TABLE card (
    number TEXT PRIMARY KEY,
    driver TEXT,                      -- driver key: nation and card number without its indices
    type TEXT NOT NULL,
    nation INTEGER NOT NULL,
    holder TEXT NOT NULL,
    expiry BIGINT
);

CREATE TABLE driver (
    key TEXT PRIMARY KEY,
    name TEXT NOT NULL
);
CREATE TABLE driver_name (
    driver TEXT NOT NULL,
    name TEXT NOT NULL,
    PRIMARY KEY (driver, name)
);

CREATE TABLE vehicle (
    vin TEXT PRIMARY KEY
);
CREATE TABLE vehicle_registration (
    vin TEXT NOT NULL,
    registration TEXT NOT NULL,
    first_seen BIGINT NOT NULL,
    last_seen BIGINT NOT NULL,
    PRIMARY KEY (vin, registration)
);
CREATE TABLE vehicle_unit (
    serial TEXT PRIMARY KEY,
    part_number TEXT NOT NULL,
    generation INTEGER NOT NULL,
    vin TEXT NOT NULL,
    last_seen BIGINT NOT NULL
);

-- What each download says about each driver and VU card slot, in the
-- analysis' timeline model (archive/index/TimelineCodec): merged per subject into the tables below.
CREATE TABLE download_subject (
    download_id BIGINT NOT NULL REFERENCES download (id) ON DELETE CASCADE,
    subject TEXT NOT NULL,            -- driver key, or "vu:VIN:slot"
    timeline {blob} NOT NULL,
    PRIMARY KEY (download_id, subject)
);
CREATE INDEX download_subject_by_subject ON download_subject (subject);

-- Days on which two downloads of one card or vehicle differ.
CREATE TABLE disagreement (
    download_id BIGINT NOT NULL REFERENCES download (id) ON DELETE CASCADE,
    other_id BIGINT NOT NULL REFERENCES download (id) ON DELETE CASCADE,
    subject TEXT NOT NULL,
    day BIGINT NOT NULL,
    PRIMARY KEY (download_id, other_id, day)
);

CREATE TABLE incident (
    download_id BIGINT NOT NULL REFERENCES download (id) ON DELETE CASCADE,
    subject TEXT NOT NULL,
    type INTEGER NOT NULL,
    fault INTEGER NOT NULL,
    begin_time BIGINT NOT NULL,
    end_time BIGINT NOT NULL,
    vehicle TEXT NOT NULL
);
CREATE INDEX incident_by_subject ON incident (subject, begin_time);

-- Derived from all downloads of a subject together (merged timeline).
CREATE TABLE day_total (
    subject TEXT NOT NULL,
    day BIGINT NOT NULL,
    rest BIGINT NOT NULL,
    availability BIGINT NOT NULL,
    work BIGINT NOT NULL,
    driving BIGINT NOT NULL,
    unknown BIGINT NOT NULL,
    distance BIGINT NOT NULL,
    PRIMARY KEY (subject, day)
);
CREATE TABLE finding (
    subject TEXT NOT NULL,
    rule TEXT NOT NULL,
    begin_time BIGINT NOT NULL,
    end_time BIGINT NOT NULL,
    measured BIGINT NOT NULL,
    limit_value BIGINT NOT NULL,
    seriousness TEXT NOT NULL
);
CREATE INDEX finding_by_subject ON finding (subject, begin_time);
-- Subjects whose derived rows wait to be rebuilt (survives a killed import).
CREATE TABLE stale_subject (
    subject TEXT PRIMARY KEY
);
