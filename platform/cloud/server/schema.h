#pragma once

namespace jw::cloud::server {

// The service's tables. Created when missing, under an advisory lock so that several processes
// starting together do not race; sign_in_failures, the sign-in counts' earlier form, is dropped.
// Documents are keyed by path and hold the codec-encoded map; document_fields indexes each
// top-level field of each document by its order key (at most kMaxIndexedKey bytes of it), for
// the queries ordered by a field or filtered by equality; each account's commits are numbered by
// accounts.change_seq (taking its row lock serialises the account's commits), and `changes`
// keeps each commit's document states under that number so that live queries can be fanned out
// between processes and resumed after a reconnect.
inline constexpr const char* kSchema = R"sql(
SELECT pg_advisory_lock(7243001);
CREATE TABLE IF NOT EXISTS accounts (
  uid text PRIMARY KEY,
  email text NOT NULL UNIQUE,
  salt bytea NOT NULL,
  hash bytea NOT NULL,
  iterations integer NOT NULL,
  disabled boolean NOT NULL DEFAULT false,
  change_seq bigint NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS sessions (
  id bigserial PRIMARY KEY,
  token_hash bytea NOT NULL UNIQUE,
  uid text NOT NULL REFERENCES accounts ON DELETE CASCADE,
  expires timestamptz NOT NULL);
DROP TABLE IF EXISTS sign_in_failures;
CREATE TABLE IF NOT EXISTS sign_in_streaks (
  email text PRIMARY KEY,
  failures bigint NOT NULL,
  last_failure timestamptz NOT NULL);
CREATE TABLE IF NOT EXISTS failed_sign_ins (
  at timestamptz NOT NULL DEFAULT now(),
  address text NOT NULL);
CREATE INDEX IF NOT EXISTS failed_sign_ins_by_time ON failed_sign_ins (at);
CREATE INDEX IF NOT EXISTS failed_sign_ins_by_address ON failed_sign_ins (address, at);
CREATE TABLE IF NOT EXISTS documents (
  path text PRIMARY KEY,
  collection text NOT NULL,
  data bytea NOT NULL,
  seconds bigint NOT NULL,
  nanos bigint NOT NULL);
CREATE INDEX IF NOT EXISTS documents_by_collection ON documents (collection, path);
CREATE TABLE IF NOT EXISTS document_fields (
  path text COLLATE "C" NOT NULL,
  collection text COLLATE "C" NOT NULL,
  field text NOT NULL,
  key bytea NOT NULL);
CREATE INDEX IF NOT EXISTS document_fields_by_order
  ON document_fields (collection, md5(field), key, path);
CREATE INDEX IF NOT EXISTS document_fields_by_path ON document_fields (path);
CREATE TABLE IF NOT EXISTS batches (
  uid text NOT NULL,
  batch text NOT NULL,
  result bytea,
  at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (uid, batch));
CREATE TABLE IF NOT EXISTS changes (
  uid text NOT NULL,
  seq bigint NOT NULL,
  ord bigint NOT NULL,
  origin bigint NOT NULL,
  collection text NOT NULL,
  path text NOT NULL,
  data bytea,
  seconds bigint NOT NULL,
  nanos bigint NOT NULL,
  PRIMARY KEY (uid, seq, ord));
SELECT pg_advisory_unlock(7243001);
)sql";

// The advisory lock that schema changes are made under.
inline constexpr int kSchemaLock = 7243001;

// The channel on which every commit announces "<uid> <seq>".
inline constexpr const char* kChangeChannel = "jw_changes";

}  // namespace jw::cloud::server
