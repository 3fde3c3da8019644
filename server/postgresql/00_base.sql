-- The frame every install runs first: the schema the objects live in, the extension that gives
-- names their case-insensitive comparison, the helpers the tables and procedures share, and the
-- record of the migration steps already applied. Safe to run again on a working database.
--
-- Names compare as on the company's SQL Server (case-insensitive, accent-sensitive): text columns
-- are citext, and the client sends "like" as ILIKE. The database needs a UTF-8 character type
-- (LC_CTYPE), or upper and lower would leave accented letters alone; install checks it.

CREATE SCHEMA IF NOT EXISTS dbo;
CREATE EXTENSION IF NOT EXISTS citext WITH SCHEMA public;
SET search_path = dbo, public;

CREATE TABLE IF NOT EXISTS dbo.schema_version (
    step        integer PRIMARY KEY,
    name        text NOT NULL,
    applied_at  timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);

-- A text longer than its column is refused whole, with SQL Server's message, as varchar(n) would.
CREATE OR REPLACE FUNCTION dbo.fits(value text, width integer) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF char_length(value) > width THEN
        RAISE EXCEPTION 'String or binary data would be truncated.' USING ERRCODE = '22001';
    END IF;
    RETURN true;
END $$;

-- A date text "yyyy/dd/mm[ hh:mi:ss]" (year, day, month) as a moment; null when it is not one.
CREATE OR REPLACE FUNCTION dbo.ydm(value text) RETURNS timestamp(0)
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    f text[];
BEGIN
    f := regexp_match(btrim(value), '^(\d{4})/(\d{2})/(\d{2})(?: (\d{2}):(\d{2}):(\d{2}))?$');
    IF f IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN make_timestamp(f[1]::int, f[3]::int, f[2]::int, coalesce(f[4], '0')::int, coalesce(f[5], '0')::int,
                          coalesce(f[6], '0')::int);
EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format OR numeric_value_out_of_range THEN
    RETURN NULL;
END $$;

-- A number typed as text (a courier's or a radio's); null when the text is not a whole number.
CREATE OR REPLACE FUNCTION dbo.as_number(value text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF btrim(value) ~ '^[+-]?[0-9]{1,18}$' THEN
        RETURN btrim(value)::bigint;
    END IF;
    RETURN NULL;
END $$;

-- "matricula like :x" with a text pattern: SQL Server compares the number's digits.
CREATE OR REPLACE FUNCTION dbo.integer_ilike(value integer, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1::text ILIKE $2 $$;
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                   WHERE n.nspname = 'dbo' AND o.oprname = '~~*' AND o.oprleft = 'integer'::regtype) THEN
        CREATE OPERATOR dbo.~~* (LEFTARG = integer, RIGHTARG = text, FUNCTION = dbo.integer_ilike);
    END IF;
END $$;

-- "JANEIRO" to "DEZEMBRO".
CREATE OR REPLACE FUNCTION dbo.month_name(month integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT (ARRAY['JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO', 'AGOSTO', 'SETEMBRO',
                  'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'])[$1]
$$;
