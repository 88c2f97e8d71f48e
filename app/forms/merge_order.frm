' MergeOrder: the order in which a form's labels take the records, first at the top.
Begin Form MergeOrder
   Caption     = "Merge Order"
   BorderStyle = 3
   ControlBox  = False
   Width       = 4800
   Height      = 3300
   Begin ListBox Order
      Left        = 150
      Top         = 150
      Width       = 3150
      Height      = 2595
   End
   Begin CommandButton UpB
      Caption     = "Move &Up"
      Left        = 3465
      Top         = 150
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton DownB
      Caption     = "Move &Down"
      Left        = 3465
      Top         = 585
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton OkB
      Caption     = "&Ok"
      Default     = True
      Left        = 3465
      Top         = 1965
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton CancelB
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 3465
      Top         = 2400
      Width       = 1125
      Height      = 345
   End
End
