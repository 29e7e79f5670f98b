object Form1: TForm1
  Left = 368
  Top = 228
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'arraybutton examples'
  ClientHeight = 595
  ClientWidth = 762
  Color = clBtnFace
  Font.Charset = ANSI_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'Arial'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 16
  object mainbtn: TKivArrayBtn
    Left = 8
    Top = 8
    Width = 740
    Height = 50
    Border = 5
    BtnHeight = 40
    BtnWidth = 100
    BtnEdge = 2
    Columns = 7
    onBtnChange = mainbtnBtnChange
    onBtnName = mainbtnBtnName
    onBtnPaint = mainbtnBtnPaint
    Rows = 1
  end
  object PaintBox1: TPaintBox
    Left = 120
    Top = 72
    Width = 625
    Height = 500
    OnPaint = PaintBox1Paint
  end
  object propbtn: TKivArrayBtn
    Left = 24
    Top = 72
    Width = 70
    Height = 95
    Border = 5
    BtnHeight = 40
    BtnWidth = 60
    BtnEdge = 2
    Columns = 1
    onBtnChange = propbtnBtnChange
    onBtnName = propbtnBtnName
    onBtnPaint = propbtnBtnPaint
  end
end
